/*
 * The city box keeps every key that could change the city on the closed box from doing so. Return
 * and Enter only emit enterPressed. The arrows (without Alt), paging and Home/End open the popup
 * list. Typed characters also open the list instead of selecting by type-ahead, and other keys
 * reach QComboBox unchanged.
 */
#include "app/CityComboBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

CityComboBox::CityComboBox(QWidget* parent) : PickComboBox(parent) {}

void CityComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT enterPressed();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier)
            break; // Alt+arrow opens the list already
        [[fallthrough]];
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        showPopup();
        event->accept();
        return;
    default:
        // Only printable text opens the list. Tab, Escape and other keys without printable text
        // fall through to QComboBox's own handling.
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            showPopup();
            event->accept();
            return;
        }
        break;
    }
    QComboBox::keyPressEvent(event);
}

// Ignoring the event passes it to the parent widget rather than letting QComboBox step through the
// cities.
void CityComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore(); // the page under the box scrolls instead
}
