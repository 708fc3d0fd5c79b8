#pragma once

#include <QByteArray>

// Whether the browser engine builds its accessibility tree for our web views. Building it costs
// every page load and the renderer's memory, so it is on only while an assistive technology (a
// screen reader, a magnifier that follows the caret) is active, as the desktop tells through
// org.a11y.Status. The engine reads its switches once, when its first view is made: a change
// after that takes effect at the engine's next start.
class WebAccessibilityPolicy
{
public:
    // org.a11y.Status as the desktop's accessibility bus reports it.
    struct Status
    {
        bool isEnabled = false;
        bool screenReaderEnabled = false;
    };

    // The engine's environment: QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY and
    // QTWEBENGINE_CHROMIUM_FLAGS.
    struct EngineSwitches
    {
        bool linuxAccessibility = false;
        QByteArray chromiumFlags;
    };

    enum class Verdict
    {
        Unchanged,       // nothing to do
        TurnOn,          // set the switches before the engine starts
        TurnOnAtRestart, // the engine runs without them: the next start of it reads them
    };

    static bool AssistiveTechnologyActive(const Status& status);
    // The switches that make the engine build its tree; the user's own flags stay as they are.
    static EngineSwitches SwitchesOn(const EngineSwitches& current);
    static bool SwitchesAreOn(const EngineSwitches& current);

    // A status read at start or reported by the bus later. `engineStarted`: a web view was made.
    Verdict statusChanged(const Status& status, bool engineStarted);
    bool turnedOn() const { return m_turnedOn; }

private:
    bool m_turnedOn = false;
};
