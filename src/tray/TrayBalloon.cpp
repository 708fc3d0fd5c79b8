#include "tray/TrayBalloon.h"

#include "tray/BalloonGeometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>

namespace {

// Wide enough for the alert's headline on a line, narrow enough to stay a balloon.
constexpr int kTextWidth = 320;

// The balloon reaches screen readers as an alert: they speak an alert window when it appears,
// where a plain frame would wait to be found.
QAccessibleInterface* balloonAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TrayBalloon") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TrayBalloon::TrayBalloon()
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_icon(new QLabel(this)), m_title(plainLabel(this)), m_text(plainLabel(this))
{
    static const bool accessibleAsAlert = [] {
        QAccessible::installFactory(balloonAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsAlert);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
    // The tool-tip colours of the platform or the skin: made for small windows over anything.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    for (QLabel* label : {m_title, m_text})
        label->setForegroundRole(QPalette::ToolTipText);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setWordWrap(true);
    m_text->setFixedWidth(kTextWidth);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 8, 12, 10);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_text, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TrayBalloon::showNear(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                           const QRect& anchor, const QRect& screen)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    static const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));
    m_title->setText(title.trimmed());
    m_text->setText(QString(text).replace(lineBreak, QStringLiteral("\n")).remove(trailingBlanks));

    const QStyle::StandardPixmap picture = icon == QSystemTrayIcon::Critical ? QStyle::SP_MessageBoxCritical
                                           : icon == QSystemTrayIcon::Warning
                                               ? QStyle::SP_MessageBoxWarning
                                               : QStyle::SP_MessageBoxInformation;
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(picture, nullptr, this).pixmap(side, side));
    m_icon->setVisible(icon != QSystemTrayIcon::NoIcon);

    setAccessibleName(m_title->text());
    setAccessibleDescription(m_text->text());
    adjustSize();
    placeNear(anchor, screen);
    show();
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

void TrayBalloon::placeNear(const QRect& anchor, const QRect& screen)
{
    setGeometry(BalloonGeometry::Place(sizeHint(), anchor, screen));
    // Without a window manager to keep it on top, a window shown after it would cover it.
    raise();
}

QString TrayBalloon::titleText() const
{
    return m_title->text();
}

QString TrayBalloon::bodyText() const
{
    return m_text->text();
}

void TrayBalloon::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(event);
    hide();
    Q_EMIT clicked();
}
