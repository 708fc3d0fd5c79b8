#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

// The "Weather Images" page: the picture area with its caption, the bottom bar (Auto Refresh,
// Stretch, Proportional Sizing, Scrollbars, zoom with reset, the right-click hint) and the
// "Image Controls" group with the region, map and user image lists. The image catalogue and
// download fill it; until then it shows the current image address only.
class ImagesPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImagesPageWidget(QWidget* parent = nullptr);

    QLabel* imageLabel() const { return m_caption; }
    QWidget* imageArea() const { return m_area; }
    QCheckBox* autoRefresh() const { return m_autoRefresh; }
    QCheckBox* stretch() const { return m_stretch; }
    QCheckBox* proportional() const { return m_proportional; }
    QCheckBox* scrollbars() const { return m_scrollbars; }
    QComboBox* regionList() const { return m_regions; }
    QComboBox* mapList() const { return m_maps; }
    QComboBox* userImageList() const { return m_userImages; }

Q_SIGNALS:
    void contextMenuRequestedAt(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLabel* m_caption = nullptr;
    QWidget* m_area = nullptr;
    QCheckBox* m_autoRefresh = nullptr;
    QCheckBox* m_stretch = nullptr;
    QCheckBox* m_proportional = nullptr;
    QCheckBox* m_scrollbars = nullptr;
    QSlider* m_zoom = nullptr;
    QComboBox* m_regions = nullptr;
    QComboBox* m_maps = nullptr;
    QComboBox* m_userImages = nullptr;
};
