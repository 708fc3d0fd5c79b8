#pragma once

#include "tray/ITrayIconView.h"
#include "tray/TrayBalloon.h"
#include "tray/TrayIconRenderer.h"
#include "tray/TrayText.h"

#include <functional>
#include <memory>

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;

// The two notification-area icons: the temperature drawn as text (at every size and pixel ratio the
// tray host asks for, see TemperatureIconEngine), and the condition (or alert)
// picture. Reports clicks (a single click only once the double-click time has passed without a
// second one), balloon clicks and time-outs, and the pointer entering or leaving the temperature
// icon: from the icon window's enter and leave events where the icon is a window of ours (an X11
// tray host), else by polling the cursor against the icon's place where the tray host reports one.
class TrayIcons : public QObject, public ITrayIconView
{
    Q_OBJECT

public:
    explicit TrayIcons(QObject* parent = nullptr);
    ~TrayIcons() override;

    // Shows the temperature icon; asks the session bus once whether the tray is a
    // StatusNotifierItem host.
    void show();
    // True where the desktop shows the icons as StatusNotifierItems over D-Bus (no hover).
    bool onStatusNotifierTray() const { return m_statusNotifierTray; }
    void setMenu(QMenu* menu);

    // Appearance of the temperature icon (LoadIconSettings and the settings dialog).
    void setStyle(const TrayIconStyle& style);
    const TrayIconStyle& style() const { return m_style; }
    // The transparent base icon; a missing or unreadable file leaves none (and gives false).
    bool loadBaseIcon(const QString& path);

    // The colour of the panel behind the icons, for the automatic text colour (invalid: unknown).
    // Sampled from the screen under the icon once it has a place; tests set it.
    void setPanelColor(const QColor& panel);
    QColor panelColor() const { return m_panel; }
    // The panel's colour as far as it can be told: the screen under the icon's corners where the
    // platform lets a program read it (X11), else the application palette's window colour.
    QColor samplePanelColor() const;

    // ITrayIconView
    void setTemperatureText(const QString& text) override;
    void setTemperatureDimmed(bool dimmed) override;
    void setTemperatureToolTip(const QString& text) override;
    bool hoverSeen() const override { return !m_statusNotifierTray; }
    bool setConditionIconFile(const QString& path) override;
    void setConditionHint(const QString& hint) override;
    QString conditionHint() const override { return m_conditionHint; }
    void setConditionIconVisible(bool visible) override;

    // A balloon at the temperature icon (BalloonGeometry); hideBalloon() takes it down early.
    void showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon, int msecs);
    void hideBalloon();
    // The balloon window once one was shown (tests read its place and texts).
    const TrayBalloon* balloon() const { return m_balloon.get(); }
    // Where the tray host's window is (the platform's answer; null when it cannot tell), for a
    // balloon while the host does not report the icon's own place.
    void setTrayHostPlace(std::function<QRect()> lookup) { m_trayHostPlace = std::move(lookup); }

    QSystemTrayIcon& temperatureIcon() { return m_temp; }
    QSystemTrayIcon& conditionIcon() { return m_cond; }
    QString temperatureText() const { return m_text; }
    // The picture as last drawn (1x), for tests and the about box.
    QImage temperatureImage() const;
    // How many times the temperature icon was drawn and handed to the tray.
    int redrawCount() const { return m_redraws; }
    // True once hover comes from the icon window's events and the cursor is no longer polled.
    bool hoverByEvents() const { return m_hoverByEvents; }

    // The plain tooltip as the tray host gets it: lines on "\n", escaped when it could be read as markup.
    static QString ToolTipForHost(const QString& text);

Q_SIGNALS:
    void clicked(int source); // TrayActions::Source
    // A first click, before the double-click time tells single from double.
    void clickStarted(int source);
    // A middle click (secondary activation) on either icon.
    void popupRequested();
    void mouseEntered();
    void mouseLeft();
    void balloonClicked();
    void balloonTimedOut();

private:
    void redraw();
    void samplePanelOncePlaced(int triesLeft);
    void onTempActivated(QSystemTrayIcon::ActivationReason reason);
    void onCondActivated(QSystemTrayIcon::ActivationReason reason);
    void pollHover();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setHovering(bool inside);
    void stopPolling();

    QSystemTrayIcon m_temp;
    QSystemTrayIcon m_cond;
    TrayIconStyle m_style = TrayIconStyle::BuiltIn();
    QImage m_base;
    QColor m_panel;
    QString m_text = TrayText::NoValueText();
    QString m_conditionHint;
    QTimer m_tempSingle;
    QTimer m_condSingle;
    QTimer m_hoverPoll;
    QTimer m_balloonTimer;
    std::unique_ptr<TrayBalloon> m_balloon;
    // While a balloon waits beside a stand-in place: looks for the icon's own place.
    QTimer m_balloonPlace;
    std::function<QRect()> m_trayHostPlace;
    bool m_hovering = false;
    bool m_hoverByEvents = false;
    bool m_statusNotifierTray = false;
    int m_redraws = 0;
};
