#include "app/AppStartup.h"
#include "app/UnhandledErrors.h"
#include "base/AppGlobals.h"

int main(int argc, char** argv)
{
    // Answered without a display and without touching the running copy.
    const int infoCode = AppStartup::HandleInfoOptions(argc, argv);
    if (infoCode >= 0)
        return infoCode;

    NimboraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbora"));
    AppGlobals::Initialise();
    return AppStartup::Run(QApplication::arguments().mid(1));
}
