/*
 * Catches exceptions that escape Qt event delivery and reports them instead of letting them end
 * the program. NimboraApplication routes every notify call through Guard, which turns a
 * std::exception's text, or "Unknown error", into a Report. Report adds the "ERROR: " prefix and
 * sends the text to an installed presenter. Without a presenter it goes to a message box when a
 * QApplication exists, and to qWarning otherwise.
 */
#include "app/UnhandledErrors.h"

#include "base/PlainMessageBox.h"

#include <exception>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// Empty until SetPresenter installs one; Report checks it before anything else.
std::function<void(const QString&)> g_presenter;

void showBox(const QString& text)
{
    // Shown after the failing event has been left, without blocking: the program goes on.
    QTimer::singleShot(0, qApp, [text] {
        QMessageBox* box =
            PlainMessageBox::Create(nullptr, QMessageBox::Critical, QApplication::applicationName(), text,
                                    {.buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                                     .objectName = QStringLiteral("UnhandledErrorBox")});
        // Deleting on close frees the box, since nothing else keeps a pointer to it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    });
}

} // namespace

namespace UnhandledErrors {

void Report(const QString& message)
{
    const QString text = QStringLiteral("ERROR: ") + message;
    if (g_presenter)
        g_presenter(text);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        showBox(text);
    else
        qWarning("%s", qPrintable(text));
}

void SetPresenter(std::function<void(const QString& text)> presenter)
{
    g_presenter = std::move(presenter);
}

bool Guard(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        Report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown error"));
    }
    // Reached only after a caught exception, so the event is reported as not handled.
    return false;
}

} // namespace UnhandledErrors

NimboraApplication::NimboraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool NimboraApplication::notify(QObject* receiver, QEvent* event)
{
    return UnhandledErrors::Guard([&] { return QApplication::notify(receiver, event); });
}
