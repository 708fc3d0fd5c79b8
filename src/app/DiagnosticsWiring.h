#pragma once

#include <memory>
#include <QObject>

class DiagnosticSession;
class LinuxSystemFacts;
class Tdebug;
class TForm1;

// The diagnostic report in the program: its window (made with the main window, shown on
// demand) and Ctrl+Shift+F10 anywhere in the application. Lives as long as the main window.
class DiagnosticsWiring : public QObject
{
    Q_OBJECT

public:
    explicit DiagnosticsWiring(TForm1& form, QObject* parent = nullptr);
    ~DiagnosticsWiring() override;

    Tdebug& window() { return *m_window; }
    DiagnosticSession& session() { return *m_session; }

private:
    std::unique_ptr<LinuxSystemFacts> m_facts;
    Tdebug* m_window;
    std::unique_ptr<DiagnosticSession> m_session;
};
