#pragma once

#include <QWidget>

class BrowserHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

// The "Weather Images" page: the picture's caption and viewer, the bottom bar (Auto Refresh,
// Stretch, Proportional Sizing, Scrollbars, zoom with its reset, the right-click hint, the
// download progress) and the "Image Controls" column (region and map of the catalogue,
// "  Show Image", My Images with "+" and "-", "Link image with forecast", "Stop Image
// Download", "NOAA Satellite Server"). It only lays out and forwards; the image page's logic
// decides. The viewer's web view exists only while the page is on screen.
class ImagesPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImagesPageWidget(QWidget* parent = nullptr);

    QLabel* imageLabel() const { return m_caption; }
    QWidget* imageArea() const;
    BrowserHost* viewer() const { return m_viewer; }
    QCheckBox* autoRefresh() const { return m_autoRefresh; }
    QCheckBox* stretch() const { return m_stretch; }
    QCheckBox* proportional() const { return m_proportional; }
    QCheckBox* scrollbars() const { return m_scrollbars; }
    QSlider* zoomBar() const { return m_zoom; }
    QToolButton* resetZoomButton() const { return m_resetZoom; }
    QProgressBar* progressBar() const { return m_progress; }
    QComboBox* regionList() const { return m_regions; }
    QComboBox* mapList() const { return m_maps; }
    QComboBox* userImageList() const { return m_userImages; }
    QPushButton* showImageButton() const { return m_showImage; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* linkButton() const { return m_link; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* satelliteLink() const { return m_satellite; }

    // The zoom bar's position as the viewer's zoom factor (100 is 1.0).
    void applyZoom();

Q_SIGNALS:
    void contextMenuRequestedAt(const QPoint& globalPos);
    // The My Images box closed after the user picked an entry.
    void userImagePicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildControls();
    QLayout* buildBottomBar();

    QLabel* m_caption = nullptr;
    BrowserHost* m_viewer = nullptr;
    QCheckBox* m_autoRefresh = nullptr;
    QCheckBox* m_stretch = nullptr;
    QCheckBox* m_proportional = nullptr;
    QCheckBox* m_scrollbars = nullptr;
    QSlider* m_zoom = nullptr;
    QToolButton* m_resetZoom = nullptr;
    QProgressBar* m_progress = nullptr;
    QComboBox* m_regions = nullptr;
    QComboBox* m_maps = nullptr;
    QComboBox* m_userImages = nullptr;
    QPushButton* m_showImage = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_satellite = nullptr;
};
