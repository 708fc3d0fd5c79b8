/*
 * Carries out the Alerts page's buttons as plain functions: they take the alert text or the name
 * of the file the alert browser shows and return values, box text or success, while the window
 * handles dialogs and boxes. Saving and printing both read the shown file from disk each time they
 * run. Printing decodes the file with the alert decoder and uses its extension to lay it out as
 * HTML or as monospaced plain text.
 */
#include "alerts/AlertPageCommands.h"

#include "alerts/AlertText.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QSaveFile>
#include <QTextDocument>

namespace AlertPageCommands {

MailClient::Values EmailAlertValues(const QString& cityName, const QString& dateLabel,
                                    const QString& alertText)
{
    // No text gives no values at all, rather than a mail with an empty body.
    if (alertText.isEmpty())
        return {};
    return {{QStringLiteral("subject"), AlertText::EmailAlertSubject(cityName, dateLabel)},
            {QStringLiteral("body"), AlertText::EmailAlertBody(cityName, dateLabel, alertText)}};
}

QString CopyToClipboard(const QString& alertText)
{
    // Without a clipboard nothing is copied, but the same box text is still returned.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(alertText);
    return QStringLiteral("Copied to Clipboard..");
}

QString SaveDefaultFile()
{
    return DataPaths::AlertText();
}

QString SaveFilter()
{
    return QStringLiteral("Text file (*.txt *.TXT)");
}

bool SaveShownDocument(const QString& shownFile, const QString& target, QString* error)
{
    // Saving the shown file onto itself counts as done. canonicalFilePath is empty for a missing
    // file, so the exists check keeps two missing paths from matching.
    if (QFileInfo(shownFile).canonicalFilePath() == QFileInfo(target).canonicalFilePath() &&
        QFileInfo::exists(target))
        return true;
    QFile source(shownFile);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // read or write leaves any earlier file whole; the error text comes from the save file.
    if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0 || !out.flush() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

bool HasPrintableDocument(const QString& shownFile)
{
    const QFileInfo info(shownFile);
    // The blank page shown when there is no alert has an empty name or is not a file, so it is
    // never printable.
    return !shownFile.isEmpty() && info.isFile() && info.isReadable();
}

bool PrintShownDocument(const QString& shownFile, QPagedPaintDevice* device)
{
    QFile file(shownFile);
    if (!device || !file.open(QIODevice::ReadOnly))
        return false;
    const QString text = AlertText::Decode(file.readAll());
    QTextDocument document;
    // The extension, in any letter case, decides the layout: .html is rendered as HTML and
    // everything else as plain text.
    if (shownFile.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
        document.setHtml(text);
    } else {
        // The alert text is laid out in fixed columns by the weather service.
        document.setDefaultFont(QFont(QStringLiteral("Monospace"), 9));
        document.setPlainText(text);
    }
    document.print(device);
    return true;
}

} // namespace AlertPageCommands
