#include "browser/PageSchemeHandler.h"

#include "base/ErrorLog.h"
#include "base/PageAddress.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// Our pages load our files; the program loads them (no initiator). A web page may not reach them,
// whether to show, probe or frame them.
bool fromOurPageOrTheProgram(const QWebEngineUrlRequestJob* job)
{
    const QUrl initiator = job->initiator();
    return initiator.isEmpty() || PageAddress::IsOurs(initiator);
}

void refuse(QWebEngineUrlRequestJob* job, QWebEngineUrlRequestJob::Error error, const char* why)
{
    LogLine(QStringLiteral("Browser: not serving \"%1\": %2")
                .arg(job->requestUrl().toString().left(160), QLatin1String(why)));
    job->fail(error);
}

} // namespace

void PageSchemeHandler::RegisterScheme()
{
    QWebEngineUrlScheme scheme(PageAddress::Scheme().toLatin1());
    // A host, so that the engine resolves relative links and treats nimbora://data as one origin.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    // Not local: the engine's "local content" rules, which would also stop the pages' remote
    // pictures (radar, office maps), do not apply. Not secure: the pages show pictures from
    // http services (loopback in tests and the demo). Web pages cannot read it cross-origin
    // (no CORS), and the handler refuses their requests outright.
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PageSchemeHandler::InstallOn(QWebEngineProfile* profile)
{
    const QByteArray name = PageAddress::Scheme().toLatin1();
    if (!profile->urlSchemeHandler(name))
        profile->installUrlSchemeHandler(name, new PageSchemeHandler(profile));
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET")
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied, "only reading is served");
    if (!fromOurPageOrTheProgram(job))
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied, "asked by a page that is not ours");
    const QString path = PageAddress::FileFor(job->requestUrl());
    if (path.isEmpty())
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied,
                      "only the data folder's Html and Temp folders are served");
    if (!QFileInfo(path).isFile())
        return refuse(job, QWebEngineUrlRequestJob::UrlNotFound, "no such file");
    auto* file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly))
        return refuse(job, QWebEngineUrlRequestJob::UrlNotFound, "the file cannot be read");
    static const QMimeDatabase mimeTypes;
    job->reply(mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), file);
}
