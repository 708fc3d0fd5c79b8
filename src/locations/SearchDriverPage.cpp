#include "locations/SearchDriverPage.h"

#include <memory>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// One private profile for every search page: nothing is written to disk, and downloads that
// nobody accepts are cancelled by the browser, so they run silently.
QWebEngineProfile* searchProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

// The arguments of a script call as a JSON array literal. JSON is a subset of JavaScript, so
// the values arrive as data whatever they contain; the two line separators JSON leaves raw are
// escaped too, for engines that predate the JSON superset.
QString scriptArguments(const QJsonArray& args)
{
    QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

// Walks every element of every form; `action` gets the element. Returns -1 without forms.
const char* const kFormWalk = R"JS(
function nimboraEachNamed(name, action) {
    var forms = document.getElementsByTagName('form');
    if (forms.length === 0)
        return -1;
    var matches = 0;
    for (var f = 0; f < forms.length; ++f) {
        var elements = forms[f].elements;
        for (var i = 0; i < elements.length; ++i) {
            if (elements[i].name === name) {
                action(elements[i]);
                ++matches;
            }
        }
    }
    return matches;
}
)JS";

const char* const kSetField = R"JS(
(function (name, value) {
    return nimboraEachNamed(name, function (e) { e.value = value; });
}).apply(null, %1);
)JS";

// A click on a submit button fires "submit" before the function returns; the listener tells
// whether a navigation is coming.
const char* const kClick = R"JS(
(function (name) {
    var submitted = false;
    var onSubmit = function () { submitted = true; };
    window.addEventListener('submit', onSubmit, true);
    var matches = 0;
    try {
        matches = nimboraEachNamed(name, function (e) { e.focus(); e.click(); });
    } finally {
        window.removeEventListener('submit', onSubmit, true);
    }
    return { matches: matches, submitted: submitted };
}).apply(null, %1);
)JS";

} // namespace

SearchDriverPage::SearchDriverPage(QObject* parent) : QWebEnginePage(searchProfile(), parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, &SearchDriverPage::onLoadStarted);
    connect(this, &QWebEnginePage::loadFinished, this, &SearchDriverPage::onLoadFinished);
}

void SearchDriverPage::navigate(const QString& address)
{
    m_awaitLoadsAfter = m_finishedLoads;
    setUrl(QUrl(address));
}

bool SearchDriverPage::isComplete() const
{
    return !m_loading && (m_awaitLoadsAfter < 0 || m_finishedLoads > m_awaitLoadsAfter);
}

int SearchDriverPage::setFormField(const QString& name, const QString& value)
{
    const QString script = QString::fromLatin1(kFormWalk) +
                           QString::fromLatin1(kSetField).arg(scriptArguments(QJsonArray{name, value}));
    bool answered = false;
    const QVariant result = runScript(script, &answered);
    return answered ? result.toInt() : -1;
}

int SearchDriverPage::clickFormElement(const QString& name)
{
    const int finishedBefore = m_finishedLoads;
    const QString script =
        QString::fromLatin1(kFormWalk) + QString::fromLatin1(kClick).arg(scriptArguments(QJsonArray{name}));
    const QVariantMap result = runScript(script).toMap();
    // The load the submit starts may already have begun (or even finished) by the time the
    // script's answer arrives, so completion is counted from before the click.
    if (result.value(QStringLiteral("submitted")).toBool())
        m_awaitLoadsAfter = finishedBefore;
    return qMax(0, result.value(QStringLiteral("matches")).toInt());
}

QVariant SearchDriverPage::runScript(const QString& script, bool* answered)
{
    struct Answer
    {
        bool arrived = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard(&loop);
    runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer, loopGuard](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (loopGuard)
            loopGuard->quit();
    });
    if (!answer->arrived) {
        QTimer::singleShot(kScriptTimeoutMs, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (answered)
        *answered = answer->arrived;
    return answer->value;
}

void SearchDriverPage::onLoadStarted()
{
    m_loading = true;
}

void SearchDriverPage::onLoadFinished(bool)
{
    m_loading = false;
    ++m_finishedLoads;
    const QString address = url().toString(QUrl::FullyEncoded);
    QPointer<SearchDriverPage> self(this);
    toHtml([self, address](const QString& source) {
        if (self)
            Q_EMIT self->documentCompleted(address, source);
    });
}

bool SearchDriverPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           url.toString() == QLatin1String("about:blank");
}

QWebEnginePage* SearchDriverPage::createWindow(WebWindowType)
{
    return nullptr;
}

void SearchDriverPage::javaScriptAlert(const QUrl&, const QString&)
{
    ++m_suppressedDialogs;
}

bool SearchDriverPage::javaScriptConfirm(const QUrl&, const QString&)
{
    ++m_suppressedDialogs;
    return false;
}

bool SearchDriverPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    ++m_suppressedDialogs;
    return false;
}

void SearchDriverPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                                const QString&)
{
    // The site's own script noise stays out of our output.
}
