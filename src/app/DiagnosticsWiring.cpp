#include "app/DiagnosticsWiring.h"

#include "app/TForm1.h"
#include "diagnostics/DiagnosticSession.h"
#include "diagnostics/Tdebug.h"
#include "platform/GraphicsInfo.h"
#include "platform/LinuxSystemFacts.h"

#include <QShortcut>

DiagnosticsWiring::DiagnosticsWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_facts(std::make_unique<LinuxSystemFacts>()), m_window(new Tdebug(&form)),
      m_session(std::make_unique<DiagnosticSession>(*m_window, *m_facts))
{
    m_facts->setGraphicsQuery(&OpenGlVersion);
    // Anywhere in the application, before the focused control sees the key.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), &form);
    shortcut->setObjectName(QStringLiteral("DiagnosticsShortcut"));
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { m_session->run(); });
}

DiagnosticsWiring::~DiagnosticsWiring() = default;
