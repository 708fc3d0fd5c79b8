#include "browser/WebBrowser.h"

#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "browser/NavigationRule.h"
#include "browser/PageSchemeHandler.h"
#include "browser/RefererInterceptor.h"
#include "browser/WebPage.h"

#include <memory>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

RefererInterceptor* interceptorOf(QWebEngineView* view)
{
    return view->page()->findChild<RefererInterceptor*>();
}

// Marks the program's own load of one of our pages, the only typed navigation WebPage lets in.
void expectOwnLoad(QWebEngineView* view, const QUrl& url)
{
    if (auto* page = qobject_cast<WebPage*>(view->page()); page && PageAddress::IsOurs(url))
        page->expectOwnLoad(url);
}

// The picture viewer pages let the user drag the picture. Our pages run no script of their own
// (scripts are off and their policy allows none), so the program runs this one beside the page,
// in a world of its own, and only on the viewer pages.
void installPictureDrag(QWebEnginePage* page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("nimbora-picture-drag"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(R"JS((function () {
  if (location.protocol !== "nimbora:" || !/^\/Temp\/(quick)?viewer\.html$/.test(location.pathname)) return;
  var item = null, startX = 0, startY = 0, left = 0, top = 0;
  document.addEventListener("mousedown", function (e) {
    if (!e.target.classList || !e.target.classList.contains("drag")) return;
    item = e.target;
    if (getComputedStyle(item).position === "static") item.style.position = "relative";
    startX = e.clientX; startY = e.clientY;
    left = parseInt(item.style.left || "0", 10); top = parseInt(item.style.top || "0", 10);
    e.preventDefault();
  });
  document.addEventListener("mousemove", function (e) {
    if (!item) return;
    item.style.left = (left + e.clientX - startX) + "px";
    item.style.top = (top + e.clientY - startY) + "px";
  });
  document.addEventListener("mouseup", function () { item = null; });
})();)JS"));
    page->scripts().insert(script);
}

// A script address would run in the page on screen without any navigation the page could
// refuse, so every address the program opens is checked here as well.
bool admitted(const QUrl& url)
{
    if (NavigationRule::IsAllowed(url))
        return true;
    LogLine(NavigationRule::RefusalText(url));
    return false;
}

// The print dialog opens without blocking; the printer lives until the page is printed.
void printView(QWebEngineView* view)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(printer.get(), view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, view, [view, printer] {
        QObject::connect(
            view, &QWebEngineView::printFinished, view, [printer](bool) {}, Qt::SingleShotConnection);
        view->print(printer.get());
    });
    dialog->open();
}

} // namespace

namespace WebBrowser {

namespace {
bool engineStarted = false;
} // namespace

bool EngineStarted()
{
    return engineStarted;
}

QWebEngineView* Create(Kind kind, QWidget* parent)
{
    engineStarted = true;
    auto* view = new QWebEngineView(parent);
    auto* page = new WebPage(view);
    PageSchemeHandler::InstallOn(page->profile());
    installPictureDrag(page);
    auto* interceptor = new RefererInterceptor(page);
    interceptor->setOwnFilesOnly(kind == Kind::Alert);
    page->setUrlRequestInterceptor(interceptor);
    view->setPage(page);

    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // No view reads files: the program's pages and pictures come through our own scheme
    // (PageSchemeHandler), which serves only Html/ and Temp/ of the data folder.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // Scripts for web pages only: WebPage turns them off whenever one of our pages is shown.
    const bool webScripts = kind == Kind::Conditions || kind == Kind::Page;
    page->setScriptsOnWebPages(webScripts);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, webScripts);
    if (kind == Kind::Page)
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view->setContextMenuPolicy(kind == Kind::Page || kind == Kind::LocalPage ? Qt::DefaultContextMenu
                                                                             : Qt::NoContextMenu);
    // A page's own print request (the print link of the generated pages).
    QObject::connect(page, &QWebEnginePage::printRequested, view, [view] { PrintWithDialog(view); });
    return view;
}

void PrintWithDialog(QWebEngineView* view)
{
    printView(view);
}

void NavigateWithReferer(QWebEngineView* view, const QUrl& url, const QString& referer)
{
    if (!admitted(url))
        return;
    if (RefererInterceptor* interceptor = interceptorOf(view))
        interceptor->expect(url, referer);
    expectOwnLoad(view, url);
    view->load(url);
}

namespace {

MissingPageLook& missingPageLook()
{
    static MissingPageLook look;
    return look;
}

// A colour of the look goes into a style sheet: only "#" and hex digits pass.
QString cssColour(const QString& colour, const char* fallback)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{3,8}$"));
    return hex.match(colour).hasMatch() ? colour : QString::fromLatin1(fallback);
}

} // namespace

void SetMissingPageLook(const MissingPageLook& look)
{
    missingPageLook() = look;
}

const MissingPageLook& CurrentMissingPageLook()
{
    return missingPageLook();
}

QString MissingPageHtml(const QUrl& url)
{
    const MissingPageLook& look = missingPageLook();
    const QString name = url.fileName().toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Nimbora</title><style>"
               "body{font-family:sans-serif;background:%2;color:%5;margin:0;display:flex;"
               "align-items:center;justify-content:center;height:100vh}"
               "div{max-width:32em;padding:1.5em 2em;background:%3;border:1px solid "
               "%4;border-radius:8px}"
               "h2{margin-top:0;color:%6}.file{color:%7;font-size:smaller}</style></head><body><div>"
               "<h2>No weather data yet</h2>"
               "<p>This page is made from the forecast, and no forecast has been downloaded for this "
               "city so far.</p><p>Check the internet connection and press <b>Update Weather</b>.</p>"
               "<p class=\"file\">(%1)</p></div></body></html>")
        .arg(name, cssColour(look.body, "#f4f6f9"), cssColour(look.panel, "#ffffff"),
             cssColour(look.border, "#d5dbe3"), cssColour(look.text, "#333344"),
             cssColour(look.heading, "#2a5d8f"), cssColour(look.muted, "#5f6471"));
}

void Load(QWebEngineView* view, const QUrl& url)
{
    if (!admitted(url))
        return;
    if (const QString file = PageAddress::FileFor(url); !file.isEmpty() && !QFileInfo::exists(file)) {
        view->setHtml(MissingPageHtml(url), url);
        return;
    }
    expectOwnLoad(view, url);
    view->load(url);
}

const QStringList& AdMarkers()
{
    static const QStringList markers = {
        QStringLiteral("/RealMedia/ads/adstream_mjx.ads/"),
        QStringLiteral("ad.doubleclick.net"),
        QStringLiteral("http://s0.2mdn.net"),
        QStringLiteral("Skyscraper"),
        QStringLiteral(".swf"),
    };
    return markers;
}

void InstallAdFilter(QWebEngineView* view)
{
    const QString markers = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(AdMarkers())).toJson(QJsonDocument::Compact));
    QWebEngineScript script;
    script.setName(QStringLiteral("nimbora-frame-ad-filter"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    // Frames only: the top-level page is never changed.
    script.setSourceCode(QStringLiteral("(function(){try{if(window.top===window.self||!document.body)return;"
                                        "var m=%1;var h=document.body.innerHTML,o=h;"
                                        "m.forEach(function(t){o=o.replace(new "
                                        "RegExp(t.replace(/[.*+?^${}()|[\\]\\\\\\/]/g,'\\\\$&'),'gi'),'');});"
                                        "if(o!==h)document.body.innerHTML=o;}catch(e){}})();")
                             .arg(markers));
    view->page()->scripts().insert(script);
}

} // namespace WebBrowser
