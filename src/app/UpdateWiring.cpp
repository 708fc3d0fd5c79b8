/*
 * Connects the weather update cycle and the main window in both directions. A private adapter
 * gives the cycle the window's controls through IUpdateWindow. Install hands one adapter, owned by
 * g_view, to the cycle, then fills the window's hooks so that its button, timer and city box call
 * the cycle. The image viewer is kept apart in g_showImage and reached through a forwarding
 * lambda, so SetShowImage works before or after Install. Uninstall must run before the window
 * goes, since the adapter holds a reference to it.
 */
#include "app/UpdateWiring.h"

#include "alerts/AlertSoundPlayer.h"
#include "app/TForm1.h"
#include "app/TLoadingFrm.h"
#include "base/PageAddress.h"
#include "pages/CurrentPages.h"
#include "platform/SleepWatcher.h"
#include "update/RefreshTriggers.h"
#include "update/UpdateCycle.h"
#include "update/UpdateWindow.h"
#include "update/WeatherSession.h"

#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// The main window's controls as the update cycle drives them.
class MainWindowUpdateView : public IUpdateWindow
{
public:
    explicit MainWindowUpdateView(TForm1& form) : m_form(form) {}

    void setUpdateButtonCaption(const QString& caption) override { m_form.updateButton()->setText(caption); }
    bool updateButtonEnabled() const override { return m_form.updateButton()->isEnabled(); }
    void setUpdateButtonEnabled(bool enabled) override { m_form.updateButton()->setEnabled(enabled); }
    void lockUpdateControls(bool locked) override { m_form.LockUpdateControls(locked); }
    void setConnectionPanel(bool online) override { m_form.setConnectionPanel(online); }
    void showInMainBrowser(const QString& fileOrUrl) override
    {
        m_form.loadConditionsBrowser(PageAddress::ForFileOrAbout(fileOrUrl));
    }
    void showInAlertBrowser(const QString& fileOrUrl) override
    {
        m_form.loadAlertBrowser(PageAddress::ForFileOrAbout(fileOrUrl));
    }
    void setMapCaption(const QString& caption) override { m_form.setMapCaption(caption); }
    void showImage(const QString& url) override
    {
        if (m_showImage)
            m_showImage(url);
    }
    void showLoadingWindow() override { m_form.showLoadingWindow(); }
    void setLoadingProgress(int percent, const QString& label) override
    {
        // Progress is dropped unless the loading window exists and is shown, so a report after it
        // closes does nothing.
        if (TLoadingFrm* loading = m_form.loadingWindow(); loading && loading->isVisible()) {
            loading->setProgress(percent);
            loading->setLabelText(label);
        }
    }
    void closeLoadingWindow() override { m_form.closeLoadingWindow(); }
    void playSound(const QString& file) override
    {
        // The player is made on the first sound and reused for every later one.
        if (!m_player)
            m_player = std::make_unique<AlertSoundPlayer>();
        m_player->play(file, false);
    }
    void setBusyCursor(bool busy) override
    {
        // Qt stacks override cursors, so each busy call needs one matching non-busy call or the
        // wait cursor stays.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    int activePageIndex() const override { return m_form.activePage(); }
    void clickPageButton(int tag) override { m_form.clickPageButton(tag); }

    std::function<void(const QString&)> m_showImage;

private:
    TForm1& m_form;
    std::unique_ptr<AlertSoundPlayer> m_player;
};

std::unique_ptr<MainWindowUpdateView> g_view;
std::function<void(const QString&)> g_showImage;

} // namespace

namespace UpdateWiring {

void Install(TForm1& window)
{
    UpdateCycle& cycle = UpdateCycle::Instance();
    g_view = std::make_unique<MainWindowUpdateView>(window);
    // The lambda reads g_showImage at each call instead of copying it now, so a viewer set after
    // Install still takes effect.
    g_view->m_showImage = [](const QString& url) {
        if (g_showImage)
            g_showImage(url);
    };
    // The view is given to the cycle before installDefaults runs.
    cycle.setWindow(g_view.get());
    cycle.installDefaults();

    TForm1::Hooks& hooks = window.hooks();
    hooks.updateButtonClick = [&cycle] { cycle.updateButtonClick(); };
    hooks.runWeatherUpdate = [&cycle] { cycle.runWeatherUpdate(); };
    hooks.changeCity = [&cycle, &window] {
        // The city box's text and index are read each time the hook fires, not when Install runs.
        cycle.changeCity(window.cityBox()->currentText(), window.cityBox()->currentIndex());
    };
    hooks.updateFailed = [] { return WeatherSession::Instance().lastUpdateFailed(); };

    // Fresh weather soon after a resume from suspend or a reconnect; the watcher lives with the
    // window and is silent where there is no system bus.
    auto* sleep = new SleepWatcher(&window);
    // Parented to the window, the watcher is deleted with it; its resumed signal reaches the
    // cycle's freshness triggers.
    QObject::connect(sleep, &SleepWatcher::resumed, &cycle.watchFreshness(), &RefreshTriggers::resumed);
}

void SetShowImage(std::function<void(const QString&)> show)
{
    g_showImage = std::move(show);
}

void Uninstall()
{
    // The cycle drops its pointer first, so it never points at the adapter while that is
    // destroyed.
    UpdateCycle::Instance().setWindow(nullptr);
    g_view.reset();
}

} // namespace UpdateWiring
