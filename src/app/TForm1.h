#pragma once

#include "app/MainMenu.h"
#include "base/StatusLine.h"
#include "config/CityListViews.h"
#include "config/OptionsView.h"
#include "pages/IPageView.h"
#include "weather/NOAAWeather.h"

#include <functional>
#include <memory>
#include <QMainWindow>
#include <QPointer>

class BrowserHost;
class BrowserPageWidget;
class ClickableLabel;
class ImagesPageWidget;
class PageNavigator;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWebEnginePage;
class QWebEngineView;
class TLoadingFrm;

// The main window: top bar (city box, "Update Weather", date), eight page buttons over a page
// area without tabs, the status bar, the main menu, the tray menu and the image page's menu.
// Closing it hides it to the tray; only the exit commands and the end of the session end the
// program. The web views of the pages exist only while their page is on screen.
class TForm1 : public QMainWindow,
               public IStatusLine,
               public IPageView,
               public IPageState,
               public IOptionsView,
               public ICityBox,
               public ITrayCityMenu,
               public ICityListPrompts
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window's start-up (first creation): window place, city list and settings, loading
    // window, first update, caption. `inStartup` is false when the window is created again.
    void FormCreate(bool inStartup = true);
    // Writes the window's place and state ([Window]) and removes the update marker; runs once,
    // when the program ends (also when it ends without a close request).
    void FormDestroy();

    // --- commands ---
    void PageButtonClick(int tag);
    // Presses a page button the way the user does (the update cycle reloads the shown page so);
    // a hidden window fills the page directly.
    void clickPageButton(int tag);
    void UpdateBtnClick();
    // A double click on a page title: a weather update (RunWeatherUpdate), nothing more.
    void TitleDoubleClick();
    // Disables (true) or enables the update button and menu entry and the city box (the update
    // cycle stops and starts the session's refresh timer with them).
    void LockUpdateControls(bool locked);
    void MinimizeToTray();
    // A start with no tray to hide in: the window waits minimised in the taskbar.
    void ShowMinimizedInTaskbar();
    // Before the resident starts itself anew without the browser engine: the window's place
    // and the session settings, as the end of the program writes them.
    void SaveForRelease();
    // The start of such a new image: hidden in the tray on `page`, with the status line it had
    // and the refresh due in `refreshDueInMs` (-1: the refresh timer stays off).
    void ResumeInTray(int page, const QString& statusText, qint64 refreshDueInMs);
    bool inTray() const { return m_inTray; }
    // A tray click will bring the window back: the browser engine starts now, with a page of
    // nothing, instead of after the double-click time. The page goes once a view is shown.
    void WarmUpEngine();
    void BringToFront();
    // "&Exit Program" and "E&xit": stop the timers, allow the close and close.
    void ExitProgram();
    // The user picked a city in the box or the tray menu.
    void ChangeCity(bool force);

    // --- what the window asks of the parts wired in from outside (update cycle, alerts, tray,
    // settings, images); MainWindowWiring, UpdateWiring and ImagePageWiring set them. Until then
    // (a window on its own, as in tests) each does nothing and reports an empty weather record
    // and no alert, so every command has one path.
    struct Hooks
    {
        // The update button: loading window, manual update, page reload.
        std::function<void()> updateButtonClick = [] {};
        // A change of city (the box's selection is already made).
        std::function<void()> changeCity = [] {};
        // The first update of the start-up (during the window's creation) and a double click on
        // a page title.
        std::function<void()> runWeatherUpdate = [] {};
        // The state page navigation reads.
        std::function<const TNOAAWeather&()> weather = []() -> const TNOAAWeather& {
            static const TNOAAWeather none;
            return none;
        };
        std::function<bool()> updateFailed = [] { return false; };
        std::function<QString()> alertFilePath = [] { return QString(); };
        std::function<bool()> alertUnseen = [] { return false; };
        std::function<void()> alertsPageOpened = [] {};
        std::function<void()> alertLinkClicked = [] {};
        std::function<QString()> alertText = [] { return QString(); };
        // Tray icon visibility (the window is hidden to the tray).
        std::function<void(bool)> setTrayIconVisible = [](bool) {};
        std::function<void(const QString&, const QString&, int)> showInfoBalloon = [](const QString&,
                                                                                      const QString&, int) {};
        // The settings dialog: the View menu's "Settings..." and the end of a first start.
        std::function<void()> openSettings = [] {};
        // Stops the tray's own timers (tray tick, popup, desklet) when the window closes.
        std::function<void()> stopTrayTimers = [] {};
        // The remembered skin, right after the settings were read (SkinWiring).
        std::function<void()> applySkinAtStart = [] {};
        // The image catalogue, My Images and the last picture, after the first update.
        std::function<void()> prepareImages = [] {};
        // The settings' "on top" for the quick viewer (ImagePageWiring owns it).
        std::function<void(bool)> setQuickViewOnTop = [](bool) {};
        // The settings' choice to show the conditions tray icon (MainWindowWiring owns the icons).
        std::function<void(bool)> setConditionsIconVisible = [](bool) {};
    };
    Hooks& hooks() { return m_hooks; }

    // --- access for tests and the wiring ---
    QComboBox* cityBox() const { return m_cityBox; }
    QPushButton* updateButton() const { return m_updateBtn; }
    QPushButton* pageButton(int tag) const;
    QStackedWidget* pageControl() const { return m_pages; }
    BrowserHost* conditionsBrowser() const { return m_conditions; }
    BrowserHost* alertBrowser() const { return m_alertBrowser; }
    QWebEngineView* pageBrowser() const;
    BrowserPageWidget* browserPage() const { return m_browserPage; }
    ImagesPageWidget* imagesPage() const { return m_imagesPage; }
    PageNavigator& navigator() { return *m_navigator; }
    const MainMenu& mainMenu() const { return m_menu; }
    const TrayMenu& trayMenuEntries() const { return m_tray; }
    QMenu* trayMenu() const { return m_tray.menu; }
    const ImageContextMenu& imageMenu() const { return m_imageMenu; }
    TLoadingFrm* loadingWindow() const { return m_loading; }
    // The weather session's refresh timer, which the window starts after its start-up and stops
    // when it closes.
    QTimer* refreshTimer() const;
    QLabel* statusPanel() const { return m_status; }
    QLabel* titlePanel() const { return m_titlePanel; }
    QLabel* connectionPanel() const { return m_connection; }
    QLabel* downloadPanel() const { return m_downloadPanel; }
    QLabel* linkedImageIcon() const { return m_linkIcon; }
    bool inStartup() const { return m_inStartup; }
    QLabel* dateLabel() const { return m_dateLabel; }
    bool userExit() const { return m_userExit; }
    bool alertsTabHighlighted() const;
    void setAlertsTabHighlighted(bool on);
    void setConnectionPanel(bool online);
    void setSessionEnding() { m_sessionEnding = true; }
    void setAfterUpdate(bool due) { m_afterUpdate = due; }
    // The loading window around a blocking step, unless disabled by the settings.
    void showLoadingWindow();
    void closeLoadingWindow() override;

    // IStatusLine
    void setStatusText(const QString& text) override;
    // IPageView
    void setActivePage(int index) override;
    int activePage() const override;
    void loadConditionsBrowser(const QUrl& url) override;
    void loadAlertBrowser(const QUrl& url) override;
    QSize createPageBrowser(int pageIndex) override;
    void loadPageBrowser(const QUrl& url) override;
    void navigatePageBrowserWithReferer(const QUrl& url, const QString& referer) override;
    void setAddressBarEnabled(bool enabled) override;
    void setPictureMenuEnabled(bool enabled) override;
    bool browserFullScreenChecked() const override;
    void maximizeWindow() override;
    // IPageState
    const TNOAAWeather& weather() const override;
    QString site() const override;
    bool useMetric() const override;
    bool updateFailed() const override;
    QString alertFilePath() const override;
    bool alertUnseen() const override;
    void acknowledgeAlert() override;
    // IOptionsView
    void setQuickViewOnTop(bool onTop) override;
    void setConditionsIconVisible(bool visible) override;
    void selectUserImage(int index) override;
    void setImageViewChecks(bool scroll, bool stretch, bool proportional) override;
    void setRefreshInterval(int milliseconds) override;
    void setBrowserFullScreenCheck(bool checked) override;
    void setAutoRefreshCheck(bool checked) override;
    void setMapCaption(const QString& caption) override;
    void stopRefreshTimers() override;
    std::optional<bool> scrollChecked() const override;
    std::optional<bool> stretchChecked() const override;
    std::optional<bool> proportionalChecked() const override;
    std::optional<bool> isMaximized() const override;
    std::optional<QString> imageCaption() const override;
    std::optional<int> selectedRegionIdx() const override;
    std::optional<int> selectedMapIdx() const override;
    std::optional<int> userImageIndex() const override;
    // ICityBox
    void setCityItems(const QStringList& names) override;
    void selectCity(int position) override;
    int selectedCity() const override;
    QString selectedCityText() const override;
    void removeCity(int position) override;
    // ITrayCityMenu
    int cityEntryCount() const override;
    void clearCityEntries() override;
    void addCityEntry(const QString& caption, int tag) override;
    // ICityListPrompts
    void showInformation(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool runLocationSearch() override;

Q_SIGNALS:
    // The window went to the tray (true) or came back (false).
    void hiddenToTray(bool hidden);
    // The close went through (exit command or end of session): the program ends now.
    void programEnding();
    // WarmUpEngine started the browser engine while the window is hidden.
    void engineWarmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildTopBar(QWidget* parent, class QVBoxLayout* layout);
    void buildPageButtons(QWidget* parent, class QVBoxLayout* layout);
    void buildPages(QWidget* parent, class QVBoxLayout* layout);
    void buildStatusBar();
    void connectMenus();
    QWidget* titledPage(const QString& title, QWidget** area, QWidget* extra = nullptr);
    void pageShown(int index);
    void releaseHiddenViews();
    // Back from the tray or from minimised: the shown page gets its web view again.
    void comeBack();
    bool conditionsNavigation(const QUrl& url);
    void saveOnClose();

    Hooks m_hooks;
    MainMenu m_menu;
    TrayMenu m_tray;
    ImageContextMenu m_imageMenu;
    std::unique_ptr<PageNavigator> m_navigator;

    QComboBox* m_cityBox = nullptr;
    QString m_cityBoxTextOnOpen;
    QPushButton* m_updateBtn = nullptr;
    QLabel* m_dateLabel = nullptr;
    QPushButton* m_pageButtons[MainPageCount] = {};
    QStackedWidget* m_pages = nullptr;
    QWidget* m_pageAreas[MainPageCount] = {};
    BrowserHost* m_conditions = nullptr;
    BrowserHost* m_alertBrowser = nullptr;
    QPointer<QWebEngineView> m_pageBrowser;
    QPointer<QWebEnginePage> m_warmPage;
    BrowserPageWidget* m_browserPage = nullptr;
    ImagesPageWidget* m_imagesPage = nullptr;
    QCheckBox* m_radarAutoUpdate = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_titlePanel = nullptr;
    QLabel* m_linkIcon = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_downloadPanel = nullptr;
    TLoadingFrm* m_loading = nullptr;

    bool m_userExit = false;
    bool m_sessionEnding = false;
    bool m_afterUpdate = false;
    bool m_inStartup = false;
    bool m_firstShow = true;
    bool m_showMinimized = false;
    bool m_destroyed = false;
    bool m_ended = false; // the close went through and programEnding was sent
    bool m_inTray = false;
    int m_pageBeforeTray = 0;
    bool m_pageRebuildPending = false;
    bool m_resumed = false; // started anew in the tray: no page has been built yet
};
