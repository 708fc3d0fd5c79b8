#include "browser/PageSchemeHandler.h"

#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "browser/OwnPageGate.h"
#include "browser/OwnPagePolicy.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// A load without an initiator is the program's own only when one of our views let it through
// the gate: a web site's redirect into our scheme has no initiator either.
bool openedByTheProgram(const QWebEngineUrlRequestJob* job)
{
    return !job->initiator().isEmpty() || OwnPageGate::Pass(job->requestUrl());
}

// Our pages load our files. A web page may not reach them, whether to show, probe or frame them.
bool fromOurPage(const QWebEngineUrlRequestJob* job)
{
    return job->initiator().isEmpty() || PageAddress::IsOurs(job->initiator());
}

// "Html" or "Temp": the served folder of one of our addresses (FileFor has checked that it is one).
QString folderOf(const QUrl& url)
{
    return url.path().section(u'/', 1, 1);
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
    if (!openedByTheProgram(job))
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied, "not opened by the program");
    if (!fromOurPage(job))
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied, "asked by a page that is not ours");
    const QString path = PageAddress::FileFor(job->requestUrl());
    if (path.isEmpty())
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied,
                      "only the data folder's Html and Temp folders are served");
    if (!QFileInfo(path).isFile())
        return refuse(job, QWebEngineUrlRequestJob::UrlNotFound, "no such file");
    const QByteArray type =
        OwnPagePolicy::ContentType(folderOf(job->requestUrl()), QFileInfo(path).fileName());
    if (type.isEmpty())
        return refuse(job, QWebEngineUrlRequestJob::RequestDenied, "Temp serves only pictures");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(job, QWebEngineUrlRequestJob::UrlNotFound, "the file cannot be read");
    QByteArray content = file.readAll();
    if (type == "text/html")
        content = OwnPagePolicy::Apply(content);
    auto* buffer = new QBuffer(job);
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}
