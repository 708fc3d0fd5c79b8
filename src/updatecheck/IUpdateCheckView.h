#pragma once

#include "updatecheck/UpdateInfo.h"

// What the update check needs of the windows. The main window's wiring shows boxes; tests
// record the calls.
class IUpdateCheckView
{
public:
    virtual ~IUpdateCheckView() = default;

    // The main window's web views (conditions, alert, weather image, browser page) stop loading (the check
    // then has the network alone).
    virtual void stopBrowsers() = 0;
    // "You have the latest version.." (manual checks only).
    virtual void showLatestVersion() = 0;
    // A manual check that failed: says so and why.
    virtual void showCheckFailed(const QString& reason) = 0;
    // Names the newer version; true when the user wants its download page opened.
    virtual bool offerDownload(const UpdateInfo& latest, const ProgramVersion& installed) = 0;
    // Opens an https address in the user's browser.
    virtual void openDownloadPage(const QUrl& page) = 0;
};
