/*
 * Logs the page's browser into the video-sharing account. The stored user name and the keychain
 * password are read first. When either is missing, askForAccount asks for both, and a refusal
 * opens the sign-up page instead. The login page is then loaded and awaited in a nested event
 * loop. The account is filled in by script only when VideoLogin::MayFill accepts the page that
 * actually loaded.
 */
#include "app/BrowserLogin.h"

#include "alerts/SecretSetting.h"
#include "base/ErrorLog.h"
#include "browser/TVideoLoginFrm.h"
#include "browser/VideoLogin.h"
#include "browser/WebBrowser.h"
#include "config/AppSettings.h"
#include "config/ServiceAddresses.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Asks for the account; false when the user would rather sign up. An accepted dialog with an
// empty field leaves `user` empty.
bool askForAccount(QWidget* parent, QString& user, QString& password)
{
    const auto answer = QMessageBox::question(
        parent, QStringLiteral("Confirm"),
        QStringLiteral("The \"User Login\" button logs you into your video account automatically.\n"
                       "No account data for the video-sharing site has been entered yet.\n\n"
                       "Would you like to enter your account information now?"));
    if (answer != QMessageBox::Yes)
        return false;
    // Cancelling this dialog returns false just as a "No" does, so Run opens the sign-up page in
    // both cases.
    TVideoLoginFrm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // With one field left blank, nothing is stored and the call still returns true, but `user` is
    // empty, so Run ends without loading any page.
    if (dialog.userName().isEmpty() || dialog.password().isEmpty()) {
        user.clear();
        return true;
    }
    user = dialog.userName();
    password = dialog.password();
    // Only a complete pair is stored: the name in the settings and the password through
    // SecretSetting. The next Run then finds both and asks nothing.
    AppSettings::SetVideoUserName(user);
    SecretSetting::Write(QStringLiteral("Video"), QStringLiteral("Password"), password);
    return true;
}

} // namespace

void BrowserLogin::Run(QWidget* parent, QWebEngineView* browser)
{
    QString user = AppSettings::VideoUserName();
    // The password lives in the system keychain (see SecretSetting).
    QString password = SecretSetting::Read(QStringLiteral("Video"), QStringLiteral("Password"));
    const QString site = ServiceAddresses::Video();
    // The browser goes away with its page; every wait checks that it is still there.
    QPointer<QWebEngineView> view(browser);
    if (!view)
        return;
    bool loadSucceeded = false;
    // Blocks in a local event loop until the page reports loadFinished or the view is destroyed.
    // loadSucceeded is reset on every call, so it describes only this navigation. Returns false
    // when the view is gone, and callers must then not touch `view` again.
    auto navigateAndWait = [&view, &loadSucceeded](const QUrl& url) {
        QEventLoop loop;
        loadSucceeded = false;
        auto c = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
            loadSucceeded = ok;
            loop.quit();
        });
        QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
        WebBrowser::NavigateWithReferer(view, url, ServiceAddresses::BrowserReferer());
        loop.exec();
        QObject::disconnect(c);
        return !view.isNull();
    };
    if (user.isEmpty() || password.isEmpty()) {
        if (!askForAccount(parent, user, password)) {
            if (navigateAndWait(QUrl(site + QStringLiteral("/signup.php"))))
                QMessageBox::information(
                    parent, QStringLiteral("Information"),
                    QStringLiteral("Sign up now and open a new account, it's Free!\n\n"
                                   "Blog the videos you take with your digital camera or\n"
                                   "cell phone with your friends or the world.."));
            return;
        }
        // The account dialog was accepted with an empty field, so there is no account to log in
        // with.
        if (user.isEmpty())
            return;
    }
    if (!navigateAndWait(QUrl(site + QStringLiteral("/login.php"))))
        return;
    // A failed load or a redirect elsewhere leaves a page that must not see the password.
    const QUrl shown = view->url();
    if (!VideoLogin::MayFill(loadSucceeded, shown, site)) {
        LogLine(QStringLiteral("Video login: the account was not filled into \"%1\": not the video site's "
                               "login page on %2")
                    .arg(shown.toString().left(120), site));
        return;
    }
    // ApplicationWorld keeps the fill script apart from the page's own scripts. The origin handed
    // to the script is the one of the URL checked above.
    view->page()->runJavaScript(VideoLogin::FillScript(user, password, VideoLogin::OriginOf(shown)),
                                QWebEngineScript::ApplicationWorld);
}
