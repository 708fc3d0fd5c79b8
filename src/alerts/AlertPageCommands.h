#pragma once

#include "alerts/MailClient.h"

#include <QString>

class QPagedPaintDevice;

// What the Alerts page's buttons do; the page's window only asks for file names and shows
// the boxes.
namespace AlertPageCommands {

// "Email Alert": the values for the mail program; empty when there is no alert text.
MailClient::Values EmailAlertValues(const QString& cityName, const QString& dateLabel,
                                    const QString& alertText);

// "Copy to Clipboard": puts the alert text on the clipboard; the box text to show after it.
QString CopyToClipboard(const QString& alertText);

// "Save to File": the file the save dialog starts with and its filter.
QString SaveDefaultFile();
QString SaveFilter();
// Saves the document the alert browser shows (a local file) under the chosen name.
bool SaveShownDocument(const QString& shownFile, const QString& target, QString* error);

// "Print Alert": whether the alert browser shows a document that can be printed (a readable
// local file; nothing while it shows a blank page), and its printing on the device.
bool HasPrintableDocument(const QString& shownFile);
bool PrintShownDocument(const QString& shownFile, QPagedPaintDevice* device);

} // namespace AlertPageCommands
