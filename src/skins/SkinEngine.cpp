#include "skins/SkinEngine.h"

#include "skins/SkinStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>

namespace {

// Qt's own parser tells a style sheet it cannot read only through a warning, printed when a
// widget takes the sheet; the check catches that warning.
QtMessageHandler g_previousHandler = nullptr;
bool g_sheetRejected = false;

void catchSheetWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Could not parse")))
        g_sheetRejected = true;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QPalette::ColorRole roleNamed(const QString& name)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const int value = roles.keyToValue(name.toLatin1().constData());
    return value < 0 ? QPalette::NoRole : static_cast<QPalette::ColorRole>(value);
}

bool isWebView(const QWidget* widget)
{
    return widget->inherits("QWebEngineView");
}

} // namespace

void SkinEngine::SetExempt(QWidget* widget)
{
    widget->setProperty(ExemptProperty, true);
}

bool SkinEngine::IsExempt(const QWidget* widget)
{
    return widget->property(ExemptProperty).toBool();
}

SkinEngine::SkinEngine(QObject* parent) : QObject(parent), m_platformPalette(QApplication::palette())
{
    // By default Qt gives a control under a style sheet the application's palette instead of its
    // parent's, so everything a skin's rules do not colour (labels, check-box indicators, the
    // insides of group boxes, whole dialogs that inherit the sheet from their parent) kept the
    // platform's light colours in a dark skin. With propagation the window's palette reaches every
    // control, and a rule's colours reach the controls inside the one it names.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // Outlines and focus rings that hold in every skin; the style may reset the application's
    // palette, so the platform's is taken after it.
    SkinStyle::Install();
    m_platformPalette = QApplication::palette();
    qApp->installEventFilter(this);
}

SkinEngine::~SkinEngine()
{
    qApp->removeEventFilter(this);
    restoreAll();
}

QPalette SkinEngine::PaletteFor(const SkinDescription& skin)
{
    auto colour = [](quint32 rgb) { return QColor::fromRgb(rgb); };
    QPalette palette(colour(*skin.colour(QStringLiteral("Button"))),
                     colour(*skin.colour(QStringLiteral("Window"))));
    for (const SkinColour& c : skin.colours) {
        const QPalette::ColorRole role = roleNamed(c.role);
        palette.setColor(QPalette::Active, role, colour(c.rgb));
        palette.setColor(QPalette::Inactive, role, colour(c.rgb));
    }
    for (const SkinColour& c : skin.disabledColours)
        palette.setColor(QPalette::Disabled, roleNamed(c.role), colour(c.rgb));
    return palette;
}

QString SkinEngine::CheckStyleSheet(const QString& sheet)
{
    if (sheet.trimmed().isEmpty())
        return {};
    g_sheetRejected = false;
    g_previousHandler = qInstallMessageHandler(catchSheetWarning);
    {
        QWidget probe;
        probe.setStyleSheet(sheet);
        probe.ensurePolished();
    }
    qInstallMessageHandler(g_previousHandler);
    return g_sheetRejected ? QStringLiteral("Qt cannot read the skin's style sheet ([StyleSheet])")
                           : QString();
}

bool SkinEngine::loadSkin(const SkinDescription& skin, QString* error)
{
    const QString sheetError = CheckStyleSheet(skin.styleSheet);
    if (!sheetError.isEmpty()) {
        if (error)
            *error = skin.file + QStringLiteral(": ") + sheetError;
        return false;
    }
    m_palette = PaletteFor(skin);
    m_styleSheet = skin.styleSheet;
    m_name = skin.name;
    ++m_generation;
    if (m_on)
        applyToAll();
    Q_EMIT skinChanged(m_name);
    return true;
}

void SkinEngine::setSkinning(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    ++m_generation;
    if (skinsApply()) {
        applyToAll();
        Q_EMIT skinChanged(m_name);
    } else {
        restoreAll();
    }
}

void SkinEngine::setLinkColours(bool skin)
{
    // Qt colours a link of rich text when it reads the text, from the application's palette, not
    // the label's: the skin's link colours go there too (skinned windows set every role
    // themselves, so nothing else changes), and labels with links read their text again. Off
    // puts back the application's palette exactly as it was, unset roles included.
    if (!skin && !m_applicationPalette)
        return;
    if (!m_applicationPalette)
        m_applicationPalette = QApplication::palette();
    QPalette application = *m_applicationPalette;
    if (skin) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
                application.setColor(group, role, m_palette.color(group, role));
        }
    }
    QApplication::setPalette(application);
    if (!skin)
        m_applicationPalette.reset();
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || !label->text().contains(QLatin1String("href"), Qt::CaseInsensitive))
            continue;
        const QString text = label->text();
        label->setText(QString()); // the same text would not be read again
        label->setText(text);
    }
}

void SkinEngine::applyToAll()
{
    setLinkColours(true);
    // What is on screen first; hidden windows right after the repaint, before they can be
    // shown: a window's controls that set their own palette before showing it (the settings
    // dialog's boxes) would lose it to a new style sheet applied at the show.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            skinWindow(window);
    }
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        if (generation != m_generation)
            return;
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget* window : all)
            skinWindow(window);
    });
}

void SkinEngine::restoreAll()
{
    // The application's palette first: widgets given back no palette of their own resolve
    // against it.
    setLinkColours(false);
    const QList<QWidget*> widgets = m_originals.keys();
    for (QWidget* widget : widgets)
        restoreWidget(widget);
}

bool SkinEngine::windowIsExempt(const QWidget* window) const
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (IsExempt(w))
            return true;
        for (const QByteArray& name : m_exemptClasses) {
            if (w->inherits(name.constData()))
                return true;
        }
    }
    return false;
}

void SkinEngine::remember(QWidget* widget)
{
    if (m_originals.contains(widget))
        return;
    m_originals.insert(widget,
                       {widget->testAttribute(Qt::WA_SetPalette), widget->palette(), widget->styleSheet()});
    connect(widget, &QObject::destroyed, this, [this, widget] {
        m_originals.remove(widget);
        m_skinnedAt.remove(widget);
    });
}

void SkinEngine::skinWindow(QWidget* window)
{
    if (!skinsApply() || m_skinnedAt.value(window) == m_generation || windowIsExempt(window))
        return;
    // Menus, dialogs and pop-ups with a parent take the style sheet from it (skinned first: a
    // new sheet there polishes them again); windows do not inherit palettes, so each gets the
    // palette itself.
    QWidget* parent = window->parentWidget();
    if (parent)
        skinWindow(parent->window());
    remember(window);
    m_skinnedAt.insert(window, m_generation);
    if (parent) {
        window->setPalette(m_palette);
    } else {
        // Style-sheet rules keep the palette their widget had when they were polished, and a
        // new sheet first puts back the palette of the previous polish. So: no sheet, then the
        // palette, then the sheet, which polishes every control with the skin's palette. The
        // window's own rules come first, so the skin's rules win where both speak.
        const QString own = m_originals[window].styleSheet;
        if (!window->styleSheet().isEmpty())
            window->setStyleSheet(QString());
        window->setPalette(m_palette);
        // Its dialogs and menus too, before the sheet polishes their controls.
        const QList<QWidget*> windows = window->findChildren<QWidget*>();
        for (QWidget* inner : windows) {
            if (inner->isWindow() && !windowIsExempt(inner)) {
                remember(inner);
                m_skinnedAt.insert(inner, m_generation);
                inner->setPalette(m_palette);
            }
        }
        window->setStyleSheet(own.isEmpty() ? m_styleSheet : own + u'\n' + m_styleSheet);
    }
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!child->isWindow() && (IsExempt(child) || isWebView(child)))
            keepPlatformLook(child);
    }
}

void SkinEngine::keepPlatformLook(QWidget* child)
{
    remember(child);
    // Every role set, so none of them follows the skinned window around it.
    QPalette own = m_platformPalette;
    own.setResolveMask(~QPalette::ResolveMask(0));
    child->setPalette(own);
}

void SkinEngine::restoreWidget(QWidget* widget)
{
    const auto it = m_originals.constFind(widget);
    if (it == m_originals.constEnd())
        return;
    // As when skinning: the sheet goes, the palette comes back, then the window's own sheet.
    const bool sheetChanges = widget->styleSheet() != it->styleSheet;
    if (sheetChanges)
        widget->setStyleSheet(QString());
    // A palette the widget never set is taken away again, so it follows its parent as before.
    widget->setPalette(it->ownPalette ? it->palette : QPalette());
    if (sheetChanges)
        widget->setStyleSheet(it->styleSheet);
    m_skinnedAt.remove(widget);
}

bool SkinEngine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_on && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            skinWindow(widget);
        else if (isWebView(widget) && skinsApply() && !windowIsExempt(widget->window()))
            keepPlatformLook(widget); // views are made when their page is shown
    }
    return QObject::eventFilter(watched, event);
}
