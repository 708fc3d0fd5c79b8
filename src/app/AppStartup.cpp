#include "app/AppStartup.h"

#include "app/CommandSwitches.h"
#include "app/DiagnosticsWiring.h"
#include "app/EngineRelease.h"
#include "app/IdleTrim.h"
#include "app/MainWindowWiring.h"
#include "app/PluginWiring.h"
#include "app/StartupFlags.h"
#include "app/TForm1.h"
#include "app/UpdateCheckWiring.h"
#include "app/UpdateWiring.h"
#include "app/WebAccessibilityWiring.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "base/PlainMessageBox.h"
#include "config/AppSettings.h"
#include "config/Settings.h"
#include "locations/PlacesTable.h"
#include "platform/DataSeeder.h"
#include "platform/SingleInstance.h"
#include "update/ResumeState.h"
#include "update/UpdateCycle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSystemTrayIcon>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Start-up cannot go on without the single-instance lock.
int failStart(const QString& name)
{
    const QString text = QStringLiteral("Error creating shared memory %1 (%2)").arg(name).arg(errno);
    print(stderr, text + u'\n');
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        PlainMessageBox::Show(nullptr, QMessageBox::Critical, QApplication::applicationName(), text);
    return 1;
}

} // namespace

namespace AppStartup {

QString HelpText()
{
    return QStringLiteral(
               "Usage: nimbora [SWITCH...]\n"
               "Nimbora %1 - weather for places in the United States, in the tray.\n"
               "\n"
               "Switches (given to the running copy when Nimbora already runs):\n"
               "  /exit          end the running copy\n"
               "  /deletefile    remove the update marker Temp/updating.txt of the data folder\n"
               "  /afterupdate   announce a finished program update\n"
               "\n"
               "Options:\n"
               "  --version      print the version and exit\n"
               "  --help         print this help and exit\n"
               "\n"
               "Data folder: $APPDATA/Nimbora/ when APPDATA is set, else $XDG_DATA_HOME/Nimbora/.\n")
        .arg(VersionText());
}

int HandleInfoOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version" || arg == "-v") {
            print(stdout, QStringLiteral("Nimbora %1\n").arg(VersionText()));
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            print(stdout, HelpText());
            return 0;
        }
    }
    return -1;
}

int PrepareDataFolder()
{
    const QString data = DataFolder();
    QDir().mkpath(data + QStringLiteral("Temp"));
    QDir().mkpath(data + QStringLiteral("skins"));
    PlacesTable::SetInstalledFile(DataSeeder::InstalledDataFolder() +
                                  QLatin1String(PlacesTable::kRelativePath));
    return DataSeeder::Seed(DataSeeder::InstalledDataFolder(), data);
}

int Run(QStringList arguments)
{
    Resuming = arguments.removeAll(EngineRelease::ResumeArgument()) > 0;
    SingleInstance instance(DataFolder());
    if (!instance.tryBecomePrimary()) {
        if (!instance.error().isEmpty())
            return failStart(instance.lockPath());
        // A copy the user started took over while the resident changed its image.
        if (Resuming)
            return 0;
        // A second copy: hand the arguments over (if any) and end without a window.
        if (!arguments.isEmpty())
            SingleInstance::sendToPrimary(DataFolder(), arguments);
        return 0;
    }

    // Before the first web view: the engine reads its accessibility switches once.
    WebAccessibilityWiring webAccessibility;
    PrepareDataFolder();
    if (!Resuming)
        QFile::remove(ResumeState::Path()); // left by a resident that could not start anew
    InStartup = true;
    StartHidden = AppSettings::StartHidden() || Resuming;

    ErrorLog::Open(DataPaths::ErrorLog());
    CommandSwitches::HandleAll(arguments);
    if (ExitRequested) {
        ErrorLog::Close();
        return 0;
    }

    // Closing the main window hides it to the tray; only the exit commands end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TForm1 window;
    UpdateWiring::Install(window);
    // Tray icons, popup, desklet and the alert view.
    MainWindowWiring wiring(window);
    // Plug-ins load before the first update, so they hear its weather notice.
    PluginWiring plugins(window);
    plugins.loadAll();
    // Ctrl+Shift+F10 and its window; the program update check of the menus and the timer.
    DiagnosticsWiring diagnostics(window);
    UpdateCheckWiring updateCheck(window);
    // Once the window has been in the tray a while, the browser engine goes with a new image.
    EngineRelease engineRelease(window, instance);
    engineRelease.unloadPlugins = [&plugins] { plugins.unloadAll(); };
    engineRelease.loadPlugins = [&plugins] { plugins.loadAll(); };
    // In the tray, the memory start-up and pages needed goes back to the system.
    IdleTrim idleTrim(window);
    window.setAfterUpdate(AfterUpdate);
    QObject::connect(&window, &TForm1::programEnding, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Second copies are answered from the moment the main window exists, also while the
    // first-run dialogs of its start-up are open. Their "/exit" ends the program without a
    // close request: the application quits (every open dialog returns), the close steps do not
    // run, the destroy steps do (FormDestroy below).
    QObject::connect(&instance, &SingleInstance::commandLineReceived,
                     [](int count, const QString& text) { CommandSwitches::HandleReceived(count, text); });
    if (!instance.listen())
        LogLine(QStringLiteral("Second copies cannot reach this one: ") + instance.error());

    // Window place, city list, settings, loading window, first update, caption.
    window.FormCreate(true);
    if (ExitRequested) {
        window.FormDestroy();
        UpdateWiring::Uninstall();
        ErrorLog::Close();
        return 0;
    }
    // A new image of a resident that gave the browser engine back goes on with its weather.
    if (Resuming && !EngineRelease::Resume(window))
        RunWeatherUpdate();
    wiring.start();
    updateCheck.start();

    if (!StartHidden) {
        window.show();
        window.raise();
    } else if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Hidden with no tray to come back from would leave no way to the program.
        window.ShowMinimizedInTaskbar();
    }
    InStartup = false;
    idleTrim.started();

    const int code = QApplication::exec();
    window.FormDestroy();
    UpdateWiring::Uninstall();
    ErrorLog::Close();
    return code;
}

} // namespace AppStartup
