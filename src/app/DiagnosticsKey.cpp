/*
 * Watches every event in the application and runs the callback once per real press of
 * Ctrl+Shift+F10. It claims the key at the ShortcutOverride stage, so no shortcut or focused
 * control takes it first.
 */
#include "app/DiagnosticsKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

DiagnosticsKey::DiagnosticsKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), m_pressed(std::move(pressed))
{
    // The filter lives on the application object, so it must be removed there in the destructor;
    // otherwise a deleted filter would stay installed.
    QCoreApplication::instance()->installEventFilter(this);
}

DiagnosticsKey::~DiagnosticsKey()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool DiagnosticsKey::Matches(const QKeyEvent& event)
{
    // Other bits such as the keypad modifier are masked out. Ctrl+Shift+Alt+F10 still fails,
    // because Alt is held.
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return event.key() == Qt::Key_F10 && held == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool DiagnosticsKey::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!Matches(*key))
        return QObject::eventFilter(watched, event);
    // Claimed before any shortcut or control: the press that follows comes here.
    event->accept();
    // Auto-repeat is skipped, so holding the keys opens the report once. Returning true also
    // swallows the override and repeat events.
    if (type == QEvent::KeyPress && !key->isAutoRepeat())
        m_pressed();
    return true;
}
