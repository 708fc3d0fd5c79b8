#include "images/TQVForm.h"

#include "base/Mnemonics.h"
#include "browser/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

namespace {

constexpr int kEmptyWidth = 300;
constexpr int kEmptyHeight = 18;

} // namespace

TQVForm::TQVForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TQVForm"));
    setWindowTitle(QStringLiteral("Quick Viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("WebImageMsgPanel"));
    m_notice->setAutoFillBackground(true);
    m_notice->setStyleSheet(QStringLiteral("background: white;"));
    auto* noticeLayout = new QVBoxLayout(m_notice);
    auto* warning =
        new QLabel(QStringLiteral("ONLY IMAGES WORK IN THIS QUICK IMAGE VIEWER NOT WEB PAGES"), m_notice);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    warning->setWordWrap(true);
    noticeLayout->addWidget(warning);
    auto* proceed = new QLabel(QStringLiteral("Press \"SPACEBAR\" to Continue.."), m_notice);
    proceed->setStyleSheet(QStringLiteral("color: black;"));
    noticeLayout->addWidget(proceed);
    m_notice->hide();
    layout->addWidget(m_notice);

    // The view goes between the notice and the check box (index 1) while the window is shown.
    // The box's text wraps in a label of its own: a check box's one-line text would make the
    // window wider than a small picture.
    const QString spaceText = QStringLiteral("Press your keyboard \"SPACEBAR\" to advance to next image");
    m_spaceRow = new QWidget(this);
    auto* spaceLayout = new QHBoxLayout(m_spaceRow);
    spaceLayout->setContentsMargins(4, 2, 4, 2);
    m_spaceMessage = new QCheckBox(m_spaceRow);
    m_spaceMessage->setObjectName(QStringLiteral("SeenSpaceMsgchk"));
    m_spaceMessage->setAccessibleName(spaceText);
    auto* spaceLabel = new QLabel(spaceText, m_spaceRow);
    spaceLabel->setWordWrap(true);
    spaceLabel->setBuddy(m_spaceMessage);
    spaceLabel->installEventFilter(this);
    m_spaceLabel = spaceLabel;
    spaceLayout->addWidget(m_spaceMessage, 0, Qt::AlignTop);
    spaceLayout->addWidget(spaceLabel, 1);
    layout->addWidget(m_spaceRow);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("AdvProgress1"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumHeight(12);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);

    m_menu = new QMenu(this);
    m_userImagesMenu = m_menu->addMenu(QStringLiteral("&My Image Pictures"));
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("&Email Picture")), &QAction::triggered, this,
            &TQVForm::emailRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("&Print Picture")), &QAction::triggered, this,
            &TQVForm::printRequested);
    connect(m_menu->addAction(QStringLiteral("&Save Picture")), &QAction::triggered, this,
            &TQVForm::saveRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("&Refresh Now")), &QAction::triggered, this,
            &TQVForm::refreshRequested);
    connect(m_menu->addAction(QStringLiteral("&Visit Site")), &QAction::triggered, this,
            &TQVForm::visitSiteRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Pr&operties")), &QAction::triggered, this,
            &TQVForm::propertiesRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("&Close")), &QAction::triggered, this, &QWidget::hide);

    resize(kEmptyWidth, kEmptyHeight);
}

TQVForm::~TQVForm()
{
    qApp->removeEventFilter(this);
}

QSize TQVForm::FitSize(QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    QSize size(picture.width(), picture.width() * picture.height() / picture.width());
    // A picture larger than the screen keeps its aspect at the screen's size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        if (size.width() > room.width() || size.height() > room.height())
            size.scale(room, Qt::KeepAspectRatio);
    }
    return size;
}

void TQVForm::showPicture(const QUrl& page, QSize pictureSize)
{
    m_page = page;
    m_picture = pictureSize;
    m_notice->hide();
    if (m_view) {
        m_view->show();
        WebBrowser::Load(m_view, page);
    }
    const QSize fit = FitSize(pictureSize);
    if (fit.isEmpty())
        return;
    // The view area takes the picture's size; visible extras (space message, bars) add to it,
    // as tall as they are at the picture's width.
    int extras = 0;
    for (QWidget* extra : {m_notice, m_spaceRow, static_cast<QWidget*>(m_progress)})
        if (!extra->isHidden())
            extras +=
                extra->hasHeightForWidth() ? extra->heightForWidth(fit.width()) : extra->sizeHint().height();
    m_resizing = true;
    resize(fit.width(), fit.height() + extras);
    m_resizing = false;
}

void TQVForm::setWebNoticeVisible(bool visible)
{
    m_notice->setVisible(visible);
    if (visible) {
        m_picture = QSize();
        if (m_view)
            m_view->setUrl(QUrl(QStringLiteral("about:blank")));
    }
}

void TQVForm::setProgress(int percent, const QString& caption)
{
    m_progress->setValue(percent);
    m_progress->show();
    setWindowTitle(QString::number(percent) + QStringLiteral("% Complete : ") + caption);
}

void TQVForm::hideProgress()
{
    m_progress->hide();
    setCaptionFrom(m_caption);
}

void TQVForm::setUserImages(const QStringList& names, int checked)
{
    m_userImagesMenu->clear();
    // The user's names: an "&" in one is shown, and each entry gets a letter of its own.
    QStringList captions;
    for (const QString& name : names)
        captions << QString(name).replace(u'&', QLatin1String("&&"));
    captions = Mnemonics::Assign(captions);
    for (int i = 0; i < names.size(); ++i) {
        QAction* item = m_userImagesMenu->addAction(captions[i]);
        item->setCheckable(true);
        item->setChecked(i == checked);
        connect(item, &QAction::triggered, this, [this, i] {
            clearPicture();
            tickUserImage(i);
            Q_EMIT userImagePicked(i);
        });
    }
}

void TQVForm::tickUserImage(int position)
{
    const QList<QAction*> items = m_userImagesMenu->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == position);
}

void TQVForm::clearPicture()
{
    // Until the next picture arrives the viewer is small and empty, not the old picture at the
    // old size under the new caption.
    m_picture = QSize();
    m_page = QUrl();
    if (m_view)
        m_view->setUrl(QUrl(QStringLiteral("about:blank")));
    m_resizing = true;
    resize(kEmptyWidth, kEmptyHeight);
    m_resizing = false;
}

void TQVForm::requestNext()
{
    clearPicture();
    Q_EMIT nextRequested();
}

void TQVForm::setCaptionFrom(const QString& mapLabel)
{
    m_caption = mapLabel;
    setWindowTitle(QStringLiteral("Nimbora : Quick Image Viewer : ") + mapLabel);
}

void TQVForm::setSpaceMessageVisible(bool visible)
{
    m_spaceRow->setVisible(visible);
}

void TQVForm::ensureView()
{
    if (m_view)
        return;
    m_view = WebBrowser::Create(WebBrowser::Kind::Page, this);
    m_view->setObjectName(QStringLiteral("QuickViewerBrowser"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu); // the window's own menu answers instead
    m_view->setToolTip(QString()); // "Click spacebar to proceed to next image.." is not shown
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_view, 1);
    if (m_page.isValid())
        WebBrowser::Load(m_view, m_page);
}

void TQVForm::showEvent(QShowEvent* event)
{
    Q_EMIT aboutToShow();
    QWidget::showEvent(event);
    ensureView();
    qApp->installEventFilter(this);
    // After the window manager has placed it: the viewer opens at the desktop's top left corner.
    QTimer::singleShot(0, this, [this] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().topLeft());
    });
    if (!m_picture.isEmpty())
        showPicture(m_page, m_picture);
    m_view->setFocus();
}

void TQVForm::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    // A web view costs a renderer process: none while the viewer is hidden.
    delete m_view.data();
    QWidget::hideEvent(event);
}

void TQVForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void TQVForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    requestNext();
    event->accept();
}

void TQVForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_resizing || m_picture.isEmpty() || !m_view || !isVisible())
        return;
    // The user resized: keep the picture's aspect by following the new width.
    const int wanted = m_view->width() * m_picture.height() / m_picture.width();
    if (qAbs(wanted - m_view->height()) > 1) {
        m_resizing = true;
        resize(width(), height() + wanted - m_view->height());
        m_resizing = false;
    }
}

void TQVForm::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}

bool TQVForm::eventFilter(QObject* watched, QEvent* event)
{
    // The check box's text is a label of its own: a click on it ticks the box, as on the box.
    // (Its press is taken too, so it does not start a window move.)
    if (watched == m_spaceLabel &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_spaceMessage->toggle();
        return true;
    }
    // While the viewer is visible the space bar advances it from any window of the program.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        isVisible()) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            requestNext();
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Esc closes the viewer, also when the web view has the focus (the page would keep the key).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        widget && widget->window() == this) {
        hide();
        return true;
    }
    // The web view's own surface swallows double clicks and right clicks; take them here.
    if (widget && m_view && (widget == m_view || m_view->isAncestorOf(widget))) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            requestNext();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            m_menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
