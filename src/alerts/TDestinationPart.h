#pragma once

#include <QString>
#include <QStringList>

// The recipient side and the content of one message.
struct TDestinationPart
{
    QString to;        // comma-separated recipients
    QString cc;        // comma-separated
    QString bcc;       // comma-separated, never shown in the headers
    QString receiptTo; // read-receipt address
    QString subject;
    QString body;            // plain text, or HTML when `html` is set
    bool html = false;       // the sender's choice; never guessed from the body's text
    QStringList attachments; // file paths
};
