#include "app/DefaultBrowser.h"

#include "base/AppGlobals.h"

#include <QApplication>
#include <QDesktopServices>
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

bool OpenInstalledDocument(const QString& relativePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(InstallFolder() + relativePath));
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
        QMessageBox::critical(parent, QApplication::applicationName(),
                              QStringLiteral("Cannot locate URL: ") + imageUrl);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}
