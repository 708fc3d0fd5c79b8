/*
 * Connects the update checker to the main window. Both the main menu's and the tray menu's
 * update-check actions trigger the controller's checkNow. The controller is built with this object
 * as its counterpart, and the window-side steps live here: stopping the window's web views,
 * showing result boxes and opening the download page. Each box is a plain-text, on-top message box
 * parented to the main window and titled with the application's display name.
 */
#include "app/UpdateCheckWiring.h"

#include "app/DefaultBrowser.h"
#include "app/ImagesPageWidget.h"
#include "app/TForm1.h"
#include "base/PlainMessageBox.h"
#include "browser/BrowserHost.h"
#include "updatecheck/UpdateCheckController.h"

#include <QApplication>
#include <QWebEngineView>

namespace {

// A box of the check: plain text (the note comes from the server), on top, titled like the
// program.
QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton, const QString& name)
{
    return PlainMessageBox::Show(
        parent, icon, QApplication::applicationDisplayName(), text,
        {.buttons = buttons, .defaultButton = defaultButton, .objectName = name, .onTop = true});
}

} // namespace

UpdateCheckWiring::UpdateCheckWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_controller(new UpdateCheckController(*this, this))
{
    connect(form.mainMenu().checkForUpdate, &QAction::triggered, m_controller,
            &UpdateCheckController::checkNow);
    connect(form.trayMenuEntries().checkForProgramUpdates, &QAction::triggered, m_controller,
            &UpdateCheckController::checkNow);
}

void UpdateCheckWiring::start()
{
    m_controller->start();
}

void UpdateCheckWiring::stopBrowsers()
{
    // Stops loading in the conditions browser, the alert browser and the image page's viewer,
    // skipping any host without a view. Then it stops the page browser, but only if one exists at
    // the moment.
    for (BrowserHost* host :
         {m_form.conditionsBrowser(), m_form.alertBrowser(), m_form.imagesPage()->viewer()}) {
        if (host && host->view())
            host->view()->stop();
    }
    if (QWebEngineView* page = m_form.pageBrowser())
        page->stop();
}

void UpdateCheckWiring::showLatestVersion()
{
    showBox(&m_form, QMessageBox::Information, QStringLiteral("You have the latest version.."),
            QMessageBox::Ok, QMessageBox::Ok, QStringLiteral("LatestVersionBox"));
}

QString UpdateCheckWiring::CheckFailedText(const QString& reason)
{
    // The reason sits mid-sentence: "timeout" gives "The update check did not work: timeout."
    // followed by a blank line and the advice to try later.
    return QStringLiteral("The update check did not work: %1.\n\nPlease try again later.").arg(reason);
}

void UpdateCheckWiring::showCheckFailed(const QString& reason)
{
    showBox(&m_form, QMessageBox::Warning, CheckFailedText(reason), QMessageBox::Ok, QMessageBox::Ok,
            QStringLiteral("CheckFailedBox"));
}

QString UpdateCheckWiring::NewerVersionText(const UpdateInfo& latest, const ProgramVersion& installed)
{
    QString text =
        QStringLiteral("Nimbora %1 is available (released %2).\nYou have version %3.")
            .arg(latest.version.toString(), latest.date.toString(Qt::ISODate), installed.toString());
    // An empty note adds nothing, so the text runs straight from the version lines to the download
    // question.
    if (!latest.note.isEmpty())
        text += QStringLiteral("\n\n") + latest.note;
    text += QStringLiteral("\n\nOpen the download page (%1)?").arg(latest.downloadPage.host());
    return text;
}

bool UpdateCheckWiring::offerDownload(const UpdateInfo& latest, const ProgramVersion& installed)
{
    // Yes is the default button, and only an explicit Yes returns true; No or closing the box
    // returns false.
    return showBox(&m_form, QMessageBox::Question, NewerVersionText(latest, installed),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                   QStringLiteral("NewerVersionBox")) == QMessageBox::Yes;
}

void UpdateCheckWiring::openDownloadPage(const QUrl& page)
{
    // Any address not using https is dropped without a message, so only an https download page is
    // opened.
    if (page.scheme() == QLatin1String("https"))
        OpenAddressOrTell(page.toString(), &m_form);
}
