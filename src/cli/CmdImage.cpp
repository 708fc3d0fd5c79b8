/*
 * Downloads one picture address into the data folder's Temp folder through ImageDownload and
 * prints the saved copy's path, size, frame count, format and byte count as JSON. The file name
 * comes from ImageFileName::FromUrl and must pass IsPicture before any download starts. The cache
 * bypass follows the NoSmartDownload setting. The registration's lambda keeps error.log open
 * around the whole download, so LogLine and the download's own failures are written there.
 */
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "cli/CliCommand.h"
#include "config/AppSettings.h"
#include "config/Settings.h"
#include "images/ImageDownload.h"
#include "images/ImageFileName.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

int downloadImage(const QString& url)
{
    const QString fileName = ImageFileName::FromUrl(url);
    // A rejected name is logged and reported without any network request.
    if (!ImageFileName::IsPicture(fileName)) {
        const QString message = QStringLiteral("not a picture address (shown as a web page): ") + url;
        LogLine(QStringLiteral("IMAGE DOWNLOAD: ") + message);
        CliError(message);
        return 1;
    }
    ImageDownload download;
    download.setBypassCache(AppSettings::NoSmartDownload());
    download.start(url, DataPaths::TempFolder(), fileName);
    // Blocks until the download ends; the result is read only after that.
    const ImageDownloadResult& result = download.waitForFinished();
    if (result.outcome != ImageDownloadResult::Outcome::Saved) {
        // A NotPicture outcome gets the "Failed to load" wording and every other outcome that is
        // not Saved gets "File Download Failed"; both add the file name and the reason in
        // parentheses.
        CliError((result.outcome == ImageDownloadResult::Outcome::NotPicture
                      ? QStringLiteral("Failed to load : ")
                      : QStringLiteral("File Download Failed : ")) +
                 fileName + QStringLiteral(" (") + result.reason + u')');
        return 1;
    }
    const QJsonObject out{{QStringLiteral("path"), result.path},
                          {QStringLiteral("width"), result.size.width()},
                          {QStringLiteral("height"), result.size.height()},
                          {QStringLiteral("frames"), result.frames},
                          {QStringLiteral("format"), QString::fromLatin1(result.format)},
                          {QStringLiteral("bytes"), result.bytes}};
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

} // namespace

static CliCommandRegistration reg(
    QStringLiteral("image"),
    {QStringLiteral("URL"),
     QStringLiteral("Downloads a picture the way the Weather Images page does (file name rule, the data "
                    "folder's Temp, size cap, picture check; the copy is named after the format it decodes "
                    "as) and prints its path, width, height, frame count and format as JSON. Exit 0 when "
                    "saved, 1 otherwise (the reason on stderr and in error.log)."),
     [](const QStringList& args) {
         if (args.size() != 1) {
             CliError(QStringLiteral("usage: nimbora-cli image URL"));
             return 2;
         }
         // The download writes its failures to error.log as the Weather Images page's do.
         ErrorLog::Open(DataPaths::ErrorLog());
         // Whitespace around the URL is trimmed before the file name is derived from it.
         const int code = downloadImage(args.first().trimmed());
         ErrorLog::Close();
         return code;
     }});
