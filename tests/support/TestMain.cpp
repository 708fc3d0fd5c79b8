// Test main shared by every test program.
//
// GoogleTest is initialised before any Qt object so that listing tests needs no display.
// Each process gets its own data folder (APPDATA points at a fresh temporary folder).
// Logic tests run on a QCoreApplication; programs built with NIMBORA_TEST_GUI (the ones that
// open windows) get a QApplication.
#include "base/AppGlobals.h"

#ifdef NIMBORA_TEST_GUI
#include "browser/PageSchemeHandler.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>
#include <QTemporaryDir>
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
#ifdef NIMBORA_TEST_GUI
    PageSchemeHandler::RegisterScheme();
#endif
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Nimbora"));
    AppGlobals::Initialise();
    return RUN_ALL_TESTS();
}
