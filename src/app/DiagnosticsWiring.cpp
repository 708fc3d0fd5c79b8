/*
 * Builds the diagnostic report's parts at the main window's side. The system facts and the report
 * window are passed to a DiagnosticSession, which the key handler starts on Ctrl+Shift+F10.
 */
#include "app/DiagnosticsWiring.h"

#include "app/DiagnosticsKey.h"
#include "app/TForm1.h"
#include "diagnostics/DiagnosticSession.h"
#include "diagnostics/Tdebug.h"
#include "platform/GraphicsInfo.h"
#include "platform/LinuxSystemFacts.h"

// The members are built in declaration order, so the facts and the window exist before the session
// that takes them. The window is parented to the form and deleted with it; the facts and session
// are deleted with this object.
DiagnosticsWiring::DiagnosticsWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_facts(std::make_unique<LinuxSystemFacts>()), m_window(new Tdebug(&form)),
      m_session(std::make_unique<DiagnosticSession>(*m_window, *m_facts))
{
    m_facts->setGraphicsQuery(&OpenGlVersion);
    // Anywhere in the application, before the focused control sees the key.
    new DiagnosticsKey([this] { m_session->run(); }, this);
}

DiagnosticsWiring::~DiagnosticsWiring() = default;
