#include "app/ClickWindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void ClickWindow(QWidget* widget)
{
    if (!widget)
        return;
    const QPointF local(0, 0);
    const QPointF global = widget->mapToGlobal(local);
    // Posted, not sent: the handler of the pressed control runs after the current event.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
