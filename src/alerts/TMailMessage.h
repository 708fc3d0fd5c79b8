#pragma once

#include "alerts/TDestinationPart.h"
#include "alerts/TOriginPart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One e-mail: built from its destination and origin parts and sent over SMTP.
//
// The connection switches to TLS (STARTTLS) when the server offers it; port 465 speaks TLS from
// the start. Server certificates are checked against the system's store, or the file named by
// SSL_CERT_FILE when that is set. A login (AUTH LOGIN) is only ever sent encrypted: with
// authenticate on and no TLS on offer nothing is sent. The log, when asked for, never holds the
// credentials.
class TMailMessage
{
public:
    enum class Result
    {
        Sent,    // the server accepted the message
        NotSent, // refused before or while sending (no usable login, a refused sender/recipient, ...)
        Error,   // connection, TLS, login or message-building failure
    };

    explicit TMailMessage(TDestinationPart destination = TDestinationPart(),
                          TOriginPart origin = TOriginPart());

    // Connects, logs in when asked, sends and disconnects. Keeps the windows responsive while
    // it waits for the server. Sets sent and errorText.
    Result send();

    bool sent = false;
    QString errorText;
    // The log file used when the origin asks for logging (data folder + "Temp/mailit.log").
    QString logPath;

    const TDestinationPart& destination() const { return m_destination; }
    const TOriginPart& origin() const { return m_origin; }

    // The message as handed to the server (headers and MIME body, CR LF line ends); empty with
    // *error set when it cannot be built (unreadable attachment, bad address).
    QByteArray buildMessage(QString* error) const;

    // "Name" <a@b>, Name <a@b> or a@b -> a@b.
    static QString AddressOf(const QString& mailbox);
    // The quoted name of a "\"Name\" address" From line (empty when there is none).
    static QString NameOf(const QString& from);
    // A comma-separated list without empty entries.
    static QStringList SplitList(const QString& list);
    static bool IsValidAddress(const QString& address);

private:
    TDestinationPart m_destination;
    TOriginPart m_origin;
};
