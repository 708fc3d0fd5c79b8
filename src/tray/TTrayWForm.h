#pragma once

#include "tray/ITrayIconView.h"

#include <functional>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ITrayWeatherSource;
class QLabel;
class QFrame;

// The tray popup: a small borderless window next to the tray icon (or, when the tray host does
// not say where the icon is, above the taskbar at the right of the screen),
// showing the condition picture and the user's text template filled with the current weather.
// It never takes the focus or mouse input; it refreshes itself when shown and every 4 seconds while
// shown (a hidden popup wakes nobody).
class TTrayWForm : public QWidget, public ITrayPopup
{
    Q_OBJECT

public:
    explicit TTrayWForm(ITrayWeatherSource* source, QWidget* parent = nullptr);

    // ITrayPopup. ShowPopup does nothing while the enhanced tooltip is switched off.
    void ShowPopup() override;
    void HidePopup() override;
    bool isPopupVisible() const override { return isVisible(); }

    // Colours, text, picture, size and place, in this order.
    void RefreshPopup();

    // Where the tray host shows the temperature icon (a null rectangle while unknown); the popup
    // sits next to it when known.
    void setIconPlaceSource(std::function<QRect()> source) { m_iconPlace = std::move(source); }

    // Pause and resume the refresh (settings reloads); it runs only while the popup is shown.
    void stopTimer();
    void startTimer();
    bool isRefreshTimerActive() const { return m_timer.isActive(); }

    // For tests: the label's rich text and the picture shown.
    QString labelText() const;
    QString picturePath() const { return m_pictureFile; }
    QSize labelSize() const;
    QSize pictureSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyColours();
    void fillText();
    void loadPicture();
    void placeWindow();

    ITrayWeatherSource* m_source;
    std::function<QRect()> m_iconPlace;
    QFrame* m_inner;
    QLabel* m_picture;
    QLabel* m_label;
    QTimer m_timer;
    bool m_refreshWanted = true; // not paused by stopTimer()
    QStringList m_lines;
    QString m_iconName; // the icon and folder of the last picture load
    QString m_iconFolder;
    QString m_pictureFile;
    QString m_labelText;
};
