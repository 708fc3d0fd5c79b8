/*
 * Gives every outside address or installed file one path to the desktop's URL handler.
 * OpenInDefaultBrowser is the gate, and only http, https and mailto addresses pass it. The other
 * functions build an address or a document path, hand it over, and show a "Cannot locate URL" box
 * when that fails.
 */
#include "app/DefaultBrowser.h"

#include "base/AppGlobals.h"
#include "base/PlainMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

bool OpenInDefaultBrowser(const QString& url)
{
    const QUrl target(url.trimmed(), QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    // Only web and mail addresses: a link must never start a local program or open a file.
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                              scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(target);
}

namespace {

void tellCannotLocate(const QString& address, QWidget* parent)
{
    PlainMessageBox::Show(parent, QMessageBox::Critical, QApplication::applicationName(),
                          QStringLiteral("Cannot locate URL: ") + address);
}

} // namespace

void OpenAddressOrTell(const QString& url, QWidget* parent)
{
    if (!OpenInDefaultBrowser(url))
        tellCannotLocate(url, parent);
}

QString InstalledDocumentPath(const QString& fileName)
{
    const QString install = InstallFolder();
    // share/nimbora/docs of an installation (InstallFolder), one level up in a build tree.
    for (const QString& folder : {install + QStringLiteral("docs/"), install + QStringLiteral("../docs/")}) {
        const QFileInfo file(folder + fileName);
        // canonicalFilePath resolves the "../", so the path opened and any box show the real
        // folder.
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

void OpenInstalledDocument(const QString& fileName, QWidget* parent)
{
    const QString path = InstalledDocumentPath(fileName);
    // A missing file shows the first path looked for. A found file that could not be opened shows
    // its own path.
    if (path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        tellCannotLocate(path.isEmpty() ? InstallFolder() + QStringLiteral("docs/") + fileName : path,
                         parent);
}

QString WeatherSiteAddress(const QString& imageUrl)
{
    const QString host = QUrl(imageUrl).host();
    if (host.isEmpty())
        return {};
    return host.contains(QStringLiteral("http://")) ? host : QStringLiteral("http://") + host;
}

void VisitWeatherSite(const QString& imageUrl, QWidget* parent)
{
    const QString address = WeatherSiteAddress(imageUrl);
    if (address.isEmpty()) {
        tellCannotLocate(imageUrl, parent);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(address)))
        tellCannotLocate(address, parent);
}
