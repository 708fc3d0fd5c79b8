#include "app/AppStartup.h"
#include "app/UnhandledErrors.h"
#include "base/AppGlobals.h"
#include "browser/PageSchemeHandler.h"
#include "platform/SoftwareRendering.h"

#include <QIcon>

int main(int argc, char** argv)
{
    // Answered without a display and without touching the running copy.
    const int infoCode = AppStartup::HandleInfoOptions(argc, argv);
    if (infoCode >= 0)
        return infoCode;

    UseSoftwareRendering();
    PageSchemeHandler::RegisterScheme();
    NimboraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbora"));
    // The desktop entry's id: Wayland compositors and notification servers match windows and
    // notices to the installed entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.nimbora.Nimbora"));
    // The theme's icon of an installation; the built-in one in a build tree.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.nimbora.Nimbora"),
                                                 QIcon(QStringLiteral(":/nimbora/app.nimbora.Nimbora.svg"))));
    AppGlobals::Initialise();
    return AppStartup::Run(QApplication::arguments().mid(1));
}
