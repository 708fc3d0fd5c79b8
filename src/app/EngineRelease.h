#pragma once

#include "update/EngineReleasePolicy.h"

#include <functional>
#include <QObject>
#include <QTimer>

class SingleInstance;
class TForm1;

// Gives the browser engine back once the main window has been in the tray a while: the resident
// writes what its next image needs (ResumeState), gives up the single-instance lock and replaces
// itself with the program started with "--resume", which comes up hidden in the tray without
// the engine, the helper processes and the memory they hold. Nothing polls: a single-shot timer
// runs from the moment the window goes to the tray, and stops when it comes back.
class EngineRelease : public QObject
{
    Q_OBJECT

public:
    EngineRelease(TForm1& form, SingleInstance& instance, QObject* parent = nullptr);

    // Plug-ins are shut down before the change of image, as at the end of the program, and
    // the new image loads them again; loaded again here when the change fails.
    std::function<void()> unloadPlugins = [] {};
    std::function<void()> loadPlugins = [] {};

    // The argument that marks the start of the new image.
    static QString ResumeArgument() { return QStringLiteral("--resume"); }
    // Takes the state a released resident left and applies it to the weather record, the
    // staleness rule and the window. False when there was none to use (then the start goes on
    // as a hidden start with a first update).
    static bool Resume(TForm1& form);

private:
    EngineReleasePolicy::Facts facts() const;
    // Asks the policy now and acts on its verdict.
    void releaseIfDue();
    void windowWentToTray(bool hidden);
    bool windowsOpen() const;
    void release();

    TForm1& m_form;
    SingleInstance& m_instance;
    QTimer m_timer;
};
