/*
 * Builds the About dialog: a painted banner, version and build lines, three link labels, the place
 * data's attribution and a Close button. The layout fixes the dialog's size. ShowAbout runs the
 * dialog modally, centred on its parent when there is one. Ctrl+letter keys go to the updater
 * trigger instead of the dialog. Closing fades the window out before QDialog::done, unless
 * animation is turned off.
 */
#include "app/TAboutFrm.h"

#include "app/DefaultBrowser.h"
#include "base/AppGlobals.h"
#include "config/AppSettings.h"
#include "config/IniFile.h"
#include "config/ServiceAddresses.h"
#include "locations/PlacesTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The banner: drawn, so the About box needs no picture file.
QPixmap banner(int width, qreal pixelRatio)
{
    // Drawn at the screen's pixel density, so a 2x screen gets a sharp banner.
    QPixmap pixmap(QSize(width, 72) * pixelRatio);
    // The pixmap holds width×ratio device pixels, and setting the ratio lets the painting use
    // logical coordinates. At 360 and 2.0 it is 720×144 pixels, drawn as 360×72.
    pixmap.setDevicePixelRatio(pixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally, from the top-left corner to the bottom-right corner.
    QLinearGradient sky(0, 0, width, 72);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    sky.setColorAt(1, QColor(0x5f, 0xa8, 0xe0));
    p.fillRect(QRect(0, 0, width, 72), sky);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.setPen(Qt::NoPen);
    // The sun and cloud circles are placed relative to the right edge, so they stay in the corner
    // at any width.
    p.drawEllipse(QPointF(width - 60, 30), 18, 18);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(width - 78, 44), 16, 12);
    p.drawEllipse(QPointF(width - 58, 46), 20, 14);
    p.drawEllipse(QPointF(width - 38, 46), 14, 10);
    QFont f = QApplication::font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text rectangle starts 18 px in from the left and spans the full banner height, so the
    // title is centred vertically.
    p.drawText(QRect(18, 0, width, 72), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Nimbora"));
    return pixmap;
}

QLabel* linkLabel(const QString& text, const QString& url, QWidget* parent)
{
    // Both the address and the text are HTML-escaped, so an & or a quote in either cannot break
    // the anchor; an & becomes &amp;.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()), parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The updater trigger is constructed with the installation folder.
TAboutFrm::TAboutFrm(QWidget* parent) : QDialog(parent), m_updaterTrigger(InstallFolder())
{
    setWindowTitle(QStringLiteral("Nimbora ") + VersionText());
    // The dialog stays on top of other windows and has no context-help button.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(banner(360, devicePixelRatioF()));
    layout->addWidget(picture);

    auto* version = new QLabel(QStringLiteral("Nimbora ") + VersionText(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    QFont big = version->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    version->setFont(big);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* compiled = new QLabel(QStringLiteral("Compiled ") + BuildDate(), this);
    compiled->setAlignment(Qt::AlignCenter);
    layout->addWidget(compiled);
    layout->addSpacing(8);

    // Each pair is a label text followed by the address that its link opens.
    const QString links[3][2] = {
        {QStringLiteral("Visit Corvane Web Site"), ServiceAddresses::WebSite() + u'/'},
        {QStringLiteral("Email Support"), QStringLiteral("mailto:") + ServiceAddresses::SupportMail()},
        {QStringLiteral("Click here to Make a Donation"), ServiceAddresses::DonationPage()},
    };
    for (const auto& link : links) {
        QLabel* label = linkLabel(link[0], link[1], this);
        // Each click emits linkRequested before the address is opened.
        connect(label, &QLabel::linkActivated, this, [this](const QString& url) {
            Q_EMIT linkRequested(url);
            OpenAddressOrTell(url, this);
        });
        layout->addWidget(label);
    }
    layout->addSpacing(8);

    // The place search's data asks for attribution (CC BY 4.0).
    auto* places = new QLabel(PlacesTable::AttributionHtml(), this);
    places->setObjectName(QStringLiteral("PlacesAttribution"));
    places->setWordWrap(true);
    // The fixed width matches the 360 px banner, so long attribution text wraps rather than
    // widening the dialog.
    places->setFixedWidth(360);
    places->setAlignment(Qt::AlignCenter);
    places->setTextFormat(Qt::RichText);
    places->setOpenExternalLinks(false);
    places->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // These links are opened directly, without emitting linkRequested.
    connect(places, &QLabel::linkActivated, this,
            [this](const QString& url) { OpenAddressOrTell(url, this); });
    QFont small = places->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    places->setFont(small);
    layout->addWidget(places);
    layout->addSpacing(8);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    row->addStretch();
    layout->addLayout(row);
    // SetFixedSize fixes the dialog at its layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutFrm::ShowAbout(QWidget* parent)
{
    // The box lives on the stack: exec blocks until it closes, and the box is destroyed when
    // ShowAbout returns.
    TAboutFrm box(parent);
    if (parent) {
        // adjustSize runs first so that rect() has the final size before centring. With the
        // parent's centre at (500,400) and a 380×300 box, rect().center() is (189,149), so the box
        // moves to (311,251).
        box.adjustSize();
        box.move(parent->frameGeometry().center() - box.rect().center());
    }
    box.exec();
}

void TAboutFrm::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+A to Ctrl+Z reach the trigger as upper-case letters, so Key_C becomes 'C'. Returning
    // early keeps these keys from QDialog's own handling.
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        m_updaterTrigger.letterTyped(QChar(u'A' + (event->key() - Qt::Key_A)));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutFrm::done(int result)
{
    // processEvents runs during the fade and can deliver another close. This guard ignores such a
    // close until the fade ends.
    if (m_fading)
        return;
    if (isVisible() && !AppSettings::NoAnimation()) {
        // Opacity 255 down to 0 in steps of 1, handling events after each step; about a
        // quarter of a second in all so the box does not linger.
        m_fading = true;
        // The fade has 256 steps, each sleeping 0.9 ms, which gives about 230 ms of sleeping plus
        // up to 1 ms of event handling per step.
        for (int alpha = 255; alpha >= 0; --alpha) {
            setWindowOpacity(alpha / 255.0);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
            QThread::usleep(900);
        }
        // Cleared again after the fade so that the QDialog::done call below, and any later done,
        // goes through.
        m_fading = false;
    }
    // A hidden dialog, or animation being off, reaches this line at once without any fade.
    QDialog::done(result);
}
