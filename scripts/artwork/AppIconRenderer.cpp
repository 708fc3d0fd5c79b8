// Renders the application icon's SVG into the PNG sizes of the hicolor icon theme.
// Usage: AppIconRenderer ICON.svg OUTPUT_FOLDER  (writes OUTPUT_FOLDER/NxN/apps/<name>.png)
#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv)
{
    // Setting the offscreen platform before QGuiApplication is constructed lets the tool run with
    // no display attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: AppIconRenderer ICON.svg OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // QSvgRenderer loads the file while it is being constructed; a missing or unparsable file
    // leaves it invalid, and the tool then exits with 1 and prints nothing.
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid())
        return 1;
    // completeBaseName drops only the last suffix, so "app.icon.svg" gives the name "app.icon".
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle the whole document is drawn over the entire image, so each
        // size is filled edge to edge and a non-square SVG is stretched.
        svg.render(&painter);
        painter.end();
        // Both %2 markers take the size, so "out" and 48 give "out/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(folder);
        // A failed save stops the loop with 1, and any sizes already written stay on disk.
        if (!image.save(folder + u'/' + name + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}
