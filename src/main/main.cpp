#include "app/AppGlobals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbora"));
    AppGlobals::Initialise();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nimbora"));
    window.show();
    return app.exec();
}
