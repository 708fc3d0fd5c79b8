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
// Shown on hover it never takes the focus or mouse input; shown on request (a tray without hover)
// it takes the focus until closed. It refreshes itself when shown and every 4 seconds while
// shown (a hidden popup wakes nobody).
class TTrayWForm : public QWidget, public ITrayPopup
{
    Q_OBJECT

public:
    explicit TTrayWForm(ITrayWeatherSource* source, QWidget* parent = nullptr);

    // ITrayPopup. ShowPopup does nothing while the enhanced tooltip is switched off.
    void ShowPopup() override;
    // A window of its own that takes the focus, so that Esc or a click elsewhere closes it; it
    // also closes itself after kRequestedShowMs.
    void ShowPopupOnRequest() override;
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
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kRequestedShowMs = 15000;

    // Hover popups never take the focus or the mouse; requested ones do.
    void setRequested(bool requested);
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
    QTimer m_requestedClose;
    bool m_requested = false;
    bool m_refreshWanted = true; // not paused by stopTimer()
    QStringList m_lines;
    QString m_iconName; // the icon and folder of the last picture load
    QString m_iconFolder;
    QString m_pictureFile;
    QString m_labelText;
};
