/*
 * Implements the image page's view for its controller and binds the page's controls, the main and
 * context menus, the tray entry and the quick viewer to it. The constructor creates the quick
 * viewer and then the controller, connects page and command signals, and installs callbacks in the
 * form's hooks and in UpdateWiring; the destructor puts empty ones back. The controller drives the
 * screen through the IImagePageView methods, which update the page widget, the form's panels and
 * the quick viewer together. m_filling marks list changes made by the logic so the region and map
 * handlers ignore them.
 */
#include "app/ImagePageWiring.h"

#include "alerts/AlertSoundPlayer.h"
#include "alerts/MailClient.h"
#include "alerts/MailOutcomeBox.h"
#include "app/DefaultBrowser.h"
#include "app/ImagesPageWidget.h"
#include "app/StartupFlags.h"
#include "app/TForm1.h"
#include "app/UpdateWiring.h"
#include "base/PlainMessageBox.h"
#include "base/PlainToolTip.h"
#include "base/StatusLine.h"
#include "browser/BrowserHost.h"
#include "config/AppSettings.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "config/Settings.h"
#include "images/ImagePageController.h"
#include "images/TImageFrm.h"
#include "images/TPropFrm.h"
#include "images/TQVForm.h"
#include "update/WeatherSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QWebEngineView>

// The members are built in declaration order, so m_quickViewer exists before the controller, which
// receives this view as it is constructed.
ImagePageWiring::ImagePageWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_page(*form.imagesPage()), m_quickViewer(std::make_unique<TQVForm>()),
      m_controller(std::make_unique<ImagePageController>(*this))
{
    m_quickViewer->setSpaceMessageVisible(AppSettings::ShowSpaceMessage());
    connectPage();
    connectCommands();

    connect(&WeatherSession::Instance(), &WeatherSession::imageRefreshDue, this,
            [this] { m_controller->refreshImage(); });
    // The update cycle shows a linked image through this callback; it captures this, so it is
    // cleared in the destructor.
    UpdateWiring::SetShowImage([this](const QString& url) { m_controller->showImage(url); });
    form.hooks().prepareImages = [this] { prepare(); };
    form.hooks().setQuickViewOnTop = [this](bool onTop) { setQuickViewerOnTop(onTop); };
}

ImagePageWiring::~ImagePageWiring()
{
    // Resetting the callbacks and hooks keeps the form and update cycle from calling into this
    // object after it is destroyed.
    UpdateWiring::SetShowImage(nullptr);
    m_form.hooks().prepareImages = [] {};
    m_form.hooks().setQuickViewOnTop = [](bool) {};
}

void ImagePageWiring::setQuickViewerOnTop(bool onTop)
{
    // Nothing to change: touching the flag would hide a visible viewer for no reason.
    if (m_quickViewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // A changed window flag hides the window; one on screen comes back in its place.
    const bool shown = m_quickViewer->isVisible();
    m_quickViewer->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        m_quickViewer->show();
}

void ImagePageWiring::prepare()
{
    // Selecting the saved map sets the current picture; the one shown last comes back instead.
    const QString lastImage = CurrentImageUrl;
    m_controller->prepare(Options.LastRegionIdx, Options.LastMapIdx);
    const int saved = AppSettings::MyImageIndex();
    // A saved index outside the current My Images list, for example 5 when only 3 entries remain,
    // is ignored and the box keeps its own selection.
    if (saved >= 0 && saved < m_page.userImageList()->count())
        selectUserImageItem(saved);
    if (lastImage.isEmpty())
        return; // a first start downloads nothing until the user asks or the refresh timer runs
    CurrentImageUrl = lastImage;
    // A resident started anew in the tray shows its picture again when the window opens.
    if (Options.AutoImages && !DelayOnStart && !Resuming)
        m_controller->showImage(lastImage);
}

void ImagePageWiring::connectPage()
{
    ImagePageController* logic = m_controller.get();
    // Signals raised while the logic fills or selects the list are dropped here, so only the
    // user's choices reach the controller.
    connect(m_page.regionList(), &QComboBox::currentIndexChanged, this, [this, logic](int index) {
        if (!m_filling)
            logic->regionSelected(index);
    });
    connect(m_page.mapList(), &QComboBox::currentIndexChanged, this, [this, logic](int index) {
        if (!m_filling)
            logic->mapSelected(index);
    });
    connect(m_page.showImageButton(), &QPushButton::clicked, logic, &ImagePageController::showMapClicked);
    connect(&m_page, &ImagesPageWidget::userImagePicked, logic, &ImagePageController::showSelectedUserImage);
    connect(m_page.addButton(), &QPushButton::clicked, logic, &ImagePageController::addUserImage);
    connect(m_page.deleteButton(), &QPushButton::clicked, logic, &ImagePageController::deleteUserImage);
    connect(m_page.linkButton(), &QPushButton::clicked, logic, &ImagePageController::linkImage);
    connect(m_page.stopButton(), &QPushButton::clicked, logic, &ImagePageController::stopDownload);
    connect(m_page.satelliteLink(), &QLabel::linkActivated, this,
            [] { OpenInDefaultBrowser(ServiceAddresses::Satellite() + u'/'); });
    // The check boxes are set from the saved options during start-up; clicks handled then would
    // redraw before the page is ready.
    connect(m_page.scrollbars(), &QCheckBox::clicked, this, [this, logic] {
        if (!m_form.inStartup())
            logic->redisplay();
    });
    connect(m_page.stretch(), &QCheckBox::clicked, this, [this, logic] {
        if (!m_form.inStartup())
            logic->layoutOptionClicked(false);
    });
    connect(m_page.proportional(), &QCheckBox::clicked, this, [this, logic] {
        if (!m_form.inStartup())
            logic->layoutOptionClicked(true);
    });
    connect(m_page.resetZoomButton(), &QToolButton::clicked, this, [this, logic] {
        // Setting the zoom bar to 100 also applies the 1.0 zoom factor through the page's
        // valueChanged connection, before the picture is laid out again.
        resetZoom();
        logic->redisplay();
    });

    TQVForm* viewer = m_quickViewer.get();
    // The viewer's submenu ticks the entry the page's box shows, however it was chosen there.
    connect(m_page.userImageList(), &QComboBox::currentIndexChanged, viewer, &TQVForm::tickUserImage);
    connect(viewer, &TQVForm::nextRequested, logic, &ImagePageController::nextUserImage);
    connect(viewer, &TQVForm::userImagePicked, logic, &ImagePageController::pickUserImage);
    // The viewer's list and caption are refreshed each time it opens, because they may have
    // changed while it was hidden.
    connect(viewer, &TQVForm::aboutToShow, this, [this, viewer] {
        viewer->setUserImages(m_controller->userImageNames(), selectedUserImageItem());
        viewer->setCaptionFrom(caption());
    });
    // Ticking the box hides the message for good: it is hidden at once and the choice is saved,
    // which the constructor reads on the next start. Unticking does nothing.
    connect(viewer->spaceMessage(), &QCheckBox::toggled, this, [viewer](bool checked) {
        if (!checked)
            return;
        viewer->setSpaceMessageVisible(false);
        AppSettings::HideSpaceMessage();
    });
}

void ImagePageWiring::connectCommands()
{
    const MainMenu& menu = m_form.mainMenu();
    const ImageContextMenu& context = m_form.imageMenu();
    ImagePageController* logic = m_controller.get();
    connect(menu.refreshPicture, &QAction::triggered, logic, &ImagePageController::refreshImage);
    connect(menu.savePicture, &QAction::triggered, this, &ImagePageWiring::savePicture);
    connect(menu.printPicture, &QAction::triggered, this, &ImagePageWiring::printPicture);
    connect(menu.emailPicture, &QAction::triggered, this, &ImagePageWiring::emailPicture);
    connect(menu.pictureProperties, &QAction::triggered, logic, &ImagePageController::linkImage);
    connect(menu.quickImageViewer, &QAction::triggered, this, &ImagePageWiring::showQuickViewer);
    // Context-menu and tray entries trigger the matching main-menu action, so each command has one
    // handler and one connection to it.
    connect(context.savePicture, &QAction::triggered, menu.savePicture, &QAction::trigger);
    connect(context.printPicture, &QAction::triggered, menu.printPicture, &QAction::trigger);
    connect(context.emailPicture, &QAction::triggered, menu.emailPicture, &QAction::trigger);
    connect(context.properties, &QAction::triggered, menu.pictureProperties, &QAction::trigger);
    connect(context.quickImageViewer, &QAction::triggered, menu.quickImageViewer, &QAction::trigger);
    connect(m_form.trayMenuEntries().quickImageViewer, &QAction::triggered, menu.quickImageViewer,
            &QAction::trigger);

    TQVForm* viewer = m_quickViewer.get();
    connect(viewer, &TQVForm::emailRequested, this, &ImagePageWiring::emailPicture);
    connect(viewer, &TQVForm::printRequested, this, &ImagePageWiring::printPicture);
    connect(viewer, &TQVForm::saveRequested, this, &ImagePageWiring::savePicture);
    connect(viewer, &TQVForm::refreshRequested, logic, &ImagePageController::refreshImage);
    connect(viewer, &TQVForm::visitSiteRequested, menu.visitWeatherSite, &QAction::trigger);
    connect(viewer, &TQVForm::propertiesRequested, logic, &ImagePageController::linkImage);
}

void ImagePageWiring::showQuickViewer()
{
    // The on-top flag is applied before show, because changing it on a visible window hides it;
    // redisplay lays the current picture out before the viewer appears.
    setQuickViewerOnTop(Options.QuickViewOnTop);
    m_controller->redisplay();
    m_quickViewer->show();
    m_quickViewer->raise();
    m_quickViewer->activateWindow();
}

void ImagePageWiring::savePicture()
{
    const QString name = m_controller->localFileName();
    // The dialog's filter follows the current file's suffix, case-insensitively: "radar.JPG"
    // offers the Jpeg filter, and any other suffix, or none, offers the Gif filter.
    const bool jpeg = QFileInfo(name).suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
    const QString target = QFileDialog::getSaveFileName(&m_form, QStringLiteral("Save Picture"), name,
                                                        jpeg ? QStringLiteral("Jpeg file (*.jpg)")
                                                             : QStringLiteral("Gif file (*.gif)"));
    // An empty name means the dialog was cancelled.
    if (target.isEmpty())
        return;
    if (!m_controller->savePictureTo(target))
        inform(QStringLiteral("The picture could not be saved to ") + target);
}

void ImagePageWiring::printPicture()
{
    // A null image means no file at the path, or one that could not be read as a picture.
    const QImage picture(m_controller->picturePath());
    if (picture.isNull()) {
        inform(QStringLiteral("There is no picture to print yet."));
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, &m_form);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The picture fills the page while keeping its shape: an 800x600 picture on a 4800x6400
    // viewport is drawn at 4800x3600, at the page's top left.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), picture);
}

void ImagePageWiring::emailPicture()
{
    // Any non-zero result from the mail client counts as failure and shows the error box.
    if (MailClient::Send(m_controller->mailValues(m_form.dateLabel()->text())) != 0)
        ShowMailClientError(&m_form);
}

// ---------------------------------------------------------------- IImagePageView

void ImagePageWiring::fillQuietly(QComboBox* box, const QStringList& names)
{
    // The flag is set around both clear and addItems, since each can change the current index and
    // raise currentIndexChanged.
    m_filling = true;
    box->clear();
    box->addItems(names);
    m_filling = false;
}

void ImagePageWiring::selectQuietly(QComboBox* box, int index)
{
    m_filling = true;
    box->setCurrentIndex(index);
    m_filling = false;
}

void ImagePageWiring::setRegionItems(const QStringList& names)
{
    fillQuietly(m_page.regionList(), names);
}

void ImagePageWiring::selectRegionItem(int index)
{
    selectQuietly(m_page.regionList(), index);
}

void ImagePageWiring::setMapItems(const QStringList& names)
{
    fillQuietly(m_page.mapList(), names);
}

void ImagePageWiring::selectMapItem(int index)
{
    selectQuietly(m_page.mapList(), index);
}

// My Images has no quiet fill: its index changes reach only the viewer's tick, so they need no
// guard.
void ImagePageWiring::setUserImageItems(const QStringList& names)
{
    m_page.userImageList()->clear();
    m_page.userImageList()->addItems(names);
    // The viewer receives the index the box chose after filling; an empty box that receives items
    // selects the first one.
    m_quickViewer->setUserImages(names, m_page.userImageList()->currentIndex());
}

void ImagePageWiring::selectUserImageItem(int index)
{
    m_page.userImageList()->setCurrentIndex(index);
    // The names come from the controller, because the page box's items and the viewer may not
    // match yet.
    m_quickViewer->setUserImages(m_controller->userImageNames(), index);
}

int ImagePageWiring::selectedUserImageItem() const
{
    return m_page.userImageList()->currentIndex();
}

void ImagePageWiring::setCaption(const QString& caption)
{
    m_form.setMapCaption(caption);
    m_quickViewer->setCaptionFrom(caption);
}

QString ImagePageWiring::caption() const
{
    return m_page.imageLabel()->text();
}

void ImagePageWiring::setMessage(const QString& text)
{
    m_form.titlePanel()->setText(text);
}

void ImagePageWiring::setDownloadStatus(const QString& text)
{
    m_form.downloadPanel()->setText(text);
}

void ImagePageWiring::setStatusLine(const QString& text)
{
    StatusLine::Show(text);
}

void ImagePageWiring::setLinkedIconVisible(bool visible)
{
    m_form.linkedImageIcon()->setVisible(visible);
}

void ImagePageWiring::setProgress(int percent, const QString& status)
{
    m_page.progressBar()->setValue(percent);
    m_page.progressBar()->setToolTip(PlainToolTip::Text(status));
    m_page.progressBar()->show();
    m_quickViewer->setProgress(percent, status);
}

void ImagePageWiring::hideProgress()
{
    m_page.progressBar()->hide();
    m_quickViewer->hideProgress();
}

void ImagePageWiring::setBusyCursor(bool busy)
{
    // Qt keeps override cursors on a stack, so every busy call needs one matching non-busy call or
    // the busy cursor stays.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ImagePageWiring::showPage(const QUrl& url)
{
    m_page.viewer()->setUrl(url);
}

void ImagePageWiring::resetZoom()
{
    m_page.zoomBar()->setValue(100);
}

QSize ImagePageWiring::viewSize() const
{
    return m_page.viewer()->size();
}

bool ImagePageWiring::scrollChecked() const
{
    return m_page.scrollbars()->isChecked();
}

bool ImagePageWiring::stretchChecked() const
{
    return m_page.stretch()->isChecked();
}

bool ImagePageWiring::proportionalChecked() const
{
    return m_page.proportional()->isChecked();
}

void ImagePageWiring::showInQuickViewer(const QUrl& page, QSize pictureSize)
{
    m_quickViewer->showPicture(page, pictureSize);
}

void ImagePageWiring::setQuickViewerWebNotice(bool visible)
{
    m_quickViewer->setWebNoticeVisible(visible);
}

bool ImagePageWiring::confirm(const QString& text)
{
    return PlainMessageBox::Ask(&m_form, QMessageBox::Question, QApplication::applicationDisplayName(), text);
}

void ImagePageWiring::inform(const QString& text)
{
    // The title here is fixed, unlike confirm, which uses the application's display name.
    PlainMessageBox::Show(&m_form, QMessageBox::Information, QStringLiteral("Nimbora"), text,
                          {.onTop = true});
}

std::optional<UserImage> ImagePageWiring::askNewImage()
{
    return TImageFrm::Ask(&m_form);
}

std::optional<QString> ImagePageWiring::askLink(const QString& url, const QString& caption,
                                                const QString& city)
{
    return TPropFrm::Ask(url, caption, city, &m_form);
}

QString ImagePageWiring::currentCity() const
{
    return m_form.cityBox()->currentText();
}

void ImagePageWiring::playSound(const QString& file)
{
    // The player is created on the first sound and then reused for every later one.
    if (!m_sound)
        m_sound = std::make_unique<AlertSoundPlayer>();
    m_sound->play(file, false);
}
