#pragma once

#include <QString>

// When a resident that has shown web pages may start itself anew without the browser engine.
// The engine cannot be unloaded from a process, and once a web view was shown it holds its
// library, its renderer and its helper processes for good; a new image of the program, resumed
// in the tray, costs what a hidden start costs. Only a resident with nothing in flight is
// replaced: the user sees no difference but a tray icon drawn again.
namespace EngineReleasePolicy {

struct Facts
{
    int releaseAfterSecs = 0;    // [General] ReleaseEngineAfter; 0: never
    bool inTray = false;         // the main window is hidden to the tray
    int engineProcesses = 0;     // the browser engine's helper processes
    int otherChildProcesses = 0; // programs we started that still run (browser, mail, setters)
    bool updateRunning = false;  // an update or a download is under way
    bool alertActive = false;    // an alert is in force: its sound, balloon and acknowledgement stay
    bool windowsOpen = false;    // a dialog, menu, viewer or other window of ours is shown
};

enum class Verdict
{
    Release, // start anew now
    Wait,    // ask again later
    Never,   // nothing to gain, or not allowed, until the window goes to the tray again
};

struct Decision
{
    Verdict verdict = Verdict::Never;
    QString reason; // for the log and the tests
};

Decision Decide(const Facts& facts);

} // namespace EngineReleasePolicy
