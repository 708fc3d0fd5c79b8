// Not a check: with NIMBORA_SCREENSHOT_DIR set (scripts/settings-screenshots.sh) it shows the
// settings dialog on each of its pages, with a few cities and images, and saves a picture of
// the window per page for a person to look at. Skipped otherwise.
#include "settings_dialog/DialogTestSupport.h"

#include "settings_dialog/TSettingsFrm.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

TEST(SettingsScreenshots, EveryPage)
{
    const QString folder = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "NIMBORA_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);
    DialogEnvironment env;
    RecordingTargets targets;
    targets.images = {QStringLiteral("Southern Plains Radar"), QStringLiteral("US Water Vapor")};
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    TSettingsFrm dialog(&targets);
    dialog.ShowSettings();
    dialog.show();
    Pump(800);
    const auto grab = [&](const QString& name) {
        Pump(300);
        const QString file = QStringLiteral("%1/settings-%2-%3x.png").arg(folder, name, scale);
        const int code = QProcess::execute(
            QStringLiteral("import"), {QStringLiteral("-window"), QString::number(dialog.winId()), file});
        EXPECT_EQ(code, 0) << file.toStdString();
    };
    for (int n = 0; n < TSettingsFrm::PageCount; ++n) {
        dialog.SelectSettingsPage(n);
        QString name = TSettingsFrm::EntryNames().at(n).toLower().replace(u' ', u'-');
        grab(QStringLiteral("%1-%2").arg(n, 2, 10, QChar(u'0')).arg(name));
        if (n == 2) {
            dialog.trayTabs()->setCurrentIndex(1);
            grab(QStringLiteral("02b-tray-click-settings"));
            dialog.trayTabs()->setCurrentIndex(0);
        }
    }
    dialog.CloseSettings();
}
