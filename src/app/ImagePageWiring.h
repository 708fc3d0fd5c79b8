#pragma once

#include "images/IImagePageView.h"

#include <memory>
#include <QObject>

class AlertSoundPlayer;
class ImagePageController;
class ImagesPageWidget;
class QComboBox;
class TForm1;
class TQVForm;

// Joins the Weather Images page of the main window, the quick viewer and the picture commands
// (menus, F5, save, print, e-mail) to the image page's logic, and the update cycle's image
// refresh and linked-image display to it. Lives as long as the main window's wiring.
class ImagePageWiring : public QObject, public IImagePageView
{
    Q_OBJECT

public:
    explicit ImagePageWiring(TForm1& form, QObject* parent = nullptr);
    ~ImagePageWiring() override;

    // Start-up: catalogue with the saved choices, My Images, and the last picture when
    // AutoUpdate / AutoImages is on and the start is not delayed.
    void prepare();
    ImagePageController& controller() { return *m_controller; }
    TQVForm& quickViewer() { return *m_quickViewer; }
    // "&Quick Image Viewer": on top as the settings say, the current picture, shown in front.
    void showQuickViewer();
    // The viewer stays above other windows or not; one on screen stays there.
    void setQuickViewerOnTop(bool onTop);

    // IImagePageView
    void setRegionItems(const QStringList& names) override;
    void selectRegionItem(int index) override;
    void setMapItems(const QStringList& names) override;
    void selectMapItem(int index) override;
    void setUserImageItems(const QStringList& names) override;
    void selectUserImageItem(int index) override;
    int selectedUserImageItem() const override;
    void setCaption(const QString& caption) override;
    QString caption() const override;
    void setMessage(const QString& text) override;
    void setDownloadStatus(const QString& text) override;
    void setStatusLine(const QString& text) override;
    void setLinkedIconVisible(bool visible) override;
    void setProgress(int percent, const QString& status) override;
    void hideProgress() override;
    void setBusyCursor(bool busy) override;
    void showPage(const QUrl& url) override;
    void resetZoom() override;
    QSize viewSize() const override;
    bool scrollChecked() const override;
    bool stretchChecked() const override;
    bool proportionalChecked() const override;
    bool quickViewerExists() const override { return true; }
    void showInQuickViewer(const QUrl& page, QSize pictureSize) override;
    void setQuickViewerWebNotice(bool visible) override;
    bool confirm(const QString& text) override;
    void inform(const QString& text) override;
    std::optional<UserImage> askNewImage() override;
    std::optional<QString> askLink(const QString& url, const QString& caption, const QString& city) override;
    QString currentCity() const override;
    void playSound(const QString& file) override;

private:
    // The region and map boxes changed by the logic: their signals are not the user's choice.
    void fillQuietly(QComboBox* box, const QStringList& names);
    void selectQuietly(QComboBox* box, int index);
    void connectPage();
    void connectCommands();
    void savePicture();
    void printPicture();
    void emailPicture();

    TForm1& m_form;
    ImagesPageWidget& m_page;
    std::unique_ptr<TQVForm> m_quickViewer;
    std::unique_ptr<ImagePageController> m_controller;
    std::unique_ptr<AlertSoundPlayer> m_sound;
    bool m_filling = false; // lists being filled: their selection signals are not the user's
};
