// The floor a tray resident is measured against: a bare Qt program with two tray icons (a
// temperature drawn as text and a plain picture) and a one-second timer that redraws the text,
// nothing else. Built beside the benchmarks; started by bench/tray_start.sh and
// bench/startup_memory.sh.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

namespace {

QIcon textIcon(const QString& text)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

QIcon plainIcon()
{
    QPixmap pixmap(22, 22);
    pixmap.fill(QColor(0x2b, 0x6c, 0xb0));
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon temperature(textIcon(QStringLiteral("72")));
    temperature.setToolTip(QStringLiteral("72°"));
    temperature.show();
    QSystemTrayIcon condition(plainIcon());
    condition.setToolTip(QStringLiteral("Clear"));
    condition.show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&temperature] {
        temperature.setIcon(textIcon(QString::number(60 + QTime::currentTime().second() % 30)));
    });
    tick.start(1000);
    return QApplication::exec();
}
