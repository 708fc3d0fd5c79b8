#pragma once

#include <QString>
#include <QUrl>

class QWebEngineView;
class QWidget;

// Creating and driving the program's embedded browsers.
namespace WebBrowser {

enum class Kind
{
    Conditions, // the current-conditions page: scripts on for web pages, form completion
    Alert,      // the alert text: the program's own files only, no scripts
    Page,       // the Browser page and the picture viewers: scripts on for web pages
    LocalPage,  // the page browser of the generated forecast, area and radar pages: no scripts
};

// A new view with a WebPage (no new windows, no close requests, silent script errors) and a
// referer interceptor, set up for its kind. Our own pages are always shown with scripts off; the
// picture viewer pages get their drag from a script of the program's own world.
QWebEngineView* Create(Kind kind, QWidget* parent);
// True once Create made a view: the engine has read its switches from the environment.
bool EngineStarted();

// The print dialog for the view's page, then the page printed on the chosen printer. Runs when a
// page asks to print itself (window.print()).
void PrintWithDialog(QWebEngineView* view);

// Loads url; the referer text is sent where the engine accepts it (same origin as the page),
// otherwise the page loads without it. Never fails the page. Like Load, it opens only what
// NavigationRule allows and logs a refusal.
void NavigateWithReferer(QWebEngineView* view, const QUrl& url, const QString& referer);

// Loads url when NavigationRule allows it (else logs the refusal and leaves the view as it is);
// a local page that does not exist yet (first start, nothing downloaded) is replaced by
// a short page that says so instead of an empty view.
void Load(QWebEngineView* view, const QUrl& url);

// The colours of the page shown for a local file that is not there yet: the generated pages'
// colours of the skin in force, so that the page is dark inside a dark skin too.
struct MissingPageLook
{
    QString body = QStringLiteral("#f4f6f9");    // the page around the note
    QString panel = QStringLiteral("#ffffff");   // the note
    QString border = QStringLiteral("#d5dbe3");  // the note's edge
    QString text = QStringLiteral("#333344");    // on panel
    QString heading = QStringLiteral("#2a5d8f"); // on panel
    QString muted = QStringLiteral("#5f6471");   // the file name, on panel

    bool operator==(const MissingPageLook&) const = default;
};
void SetMissingPageLook(const MissingPageLook& look);
const MissingPageLook& CurrentMissingPageLook();

// The page shown for a local file that is not there yet, in the current look.
QString MissingPageHtml(const QUrl& url);

// Installs the frame filter that strips advertising markup from documents inside frames.
void InstallAdFilter(QWebEngineView* view);
// What the frame filter removes, case-insensitively.
const QStringList& AdMarkers();

} // namespace WebBrowser
