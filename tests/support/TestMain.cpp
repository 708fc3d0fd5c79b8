// Test main shared by every test program.
//
// GoogleTest is initialised before any Qt object so that listing tests needs no display.
// Each process gets its own data folder (APPDATA points at a fresh temporary folder).
#include "app/AppGlobals.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbora"));
    AppGlobals::Initialise();
    return RUN_ALL_TESTS();
}
