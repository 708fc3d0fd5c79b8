#pragma once

#include <QString>

// The facts of this system that the diagnostic report lists under labels that once named
// Windows facts (README, "Diagnostic report", says which fact stands under which label).
// A fact whose query failed is empty.
struct SystemFacts
{
    QString webBrowser;         // the desktop's default browser (xdg-settings)
    QString dataFolder;         // XDG data home
    QString cacheFolder;        // XDG cache home
    QString configFolder;       // XDG config home
    QString applicationsFolder; // where installed programs are registered (system applications folder)
    QString libraryFolder;      // the system's library folder (where Qt's libraries are)
    QString systemConfigFolder; // the system-wide XDG configuration folder
    QString cpuVendor;          // /proc/cpuinfo
    QString cpuModel;
    QString screenSaver; // screen saver or idle daemon running, "None" when none is
    QString osId;        // os-release ID
    QString osName;      // os-release PRETTY_NAME
    QString kernelRelease;
    QString desktopSession; // XDG_CURRENT_DESKTOP and the session type
    QString graphics;       // Qt version and the OpenGL version and renderer
};

// Where the report gets its system facts; tests may stand in.
class ISystemFacts
{
public:
    virtual ~ISystemFacts() = default;
    virtual SystemFacts Collect() = 0;
};
