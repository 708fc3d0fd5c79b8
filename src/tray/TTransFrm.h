#pragma once

#include <functional>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class ITrayHost;
class ITrayWeatherSource;
class OutlinedLabel;
class QLabel;
class QPixmap;

// The desklet: a small shaped, optionally translucent window on the desktop with the
// temperature, the condition picture and text and the city. Dragged by its picture or texts,
// a double click brings up the main window, the right-click menu is the tray menu. Its place is
// kept in desklet1.ini between runs.
class TTransFrm : public QWidget
{
    Q_OBJECT

public:
    // Creates the window, restores its place, shapes it and fills it once (CreateDesklet).
    TTransFrm(ITrayHost* host, ITrayWeatherSource* source, QWidget* parent = nullptr);
    ~TTransFrm() override;

    // The temperature icon's tooltip, shown as this window's hint.
    void setToolTipSource(std::function<QString()> source) { m_toolTipSource = std::move(source); }

    void RefreshDesklet();
    // Settings reloads: the timer pauses and the picture is loaded again from a possibly new pack.
    void stopTimer() { m_timer.stop(); }
    void startTimer();
    void clearIconCache() { m_iconName.clear(); }

    // Writes the window's normal placement to desklet1.ini (also done on destruction).
    void SavePlacement();

    static QString PlacementFile();

    // The condition picture of `file` as the desklet shows it on a screen of `pixelRatio`: fitted
    // into its place, drawn from the file's @2x twin when the screen is denser and one exists.
    static QPixmap PictureForScreen(const QString& file, qreal pixelRatio);

    // For tests.
    QString temperatureText() const;
    QString conditionText() const;
    QString cityText() const;
    QString picturePath() const { return m_pictureFile; }
    QRect pictureGeometry() const;
    // The places of the temperature, condition and city texts.
    QRect temperatureGeometry() const;
    QRect conditionGeometry() const;
    QRect cityGeometry() const;
    // True while it shows an alert in force (red rim, "Alert: " line).
    bool showsAlert() const { return m_alert; }
    const QImage& background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restorePlacement();
    void loadPicture();
    void showPicture();

    ITrayHost* m_host;
    ITrayWeatherSource* m_source;
    std::function<QString()> m_toolTipSource;
    QImage m_background;
    QLabel* m_picture;
    OutlinedLabel* m_temperature;
    OutlinedLabel* m_condition;
    OutlinedLabel* m_city;
    QTimer m_timer;
    QString m_iconName;
    QString m_pictureFile;
    QPoint m_dragOffset;
    QPoint m_pressGlobal;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_saved = false;
    bool m_alert = false;
};
