/*
 * Builds a MIME message from a TDestinationPart and a TOriginPart and hands it to libcurl's SMTP
 * client. buildMessage assembles the headers, using encoded words for non-ASCII text, and a body
 * that is either one text part or nested multipart parts, with quoted-printable text and base64
 * attachments. send checks the server, port and addresses, builds the payload and drives a curl
 * easy handle through a multi handle so the event loop keeps running. One Transfer object is
 * shared by the read, debug and progress callbacks: it feeds the payload, follows the SMTP
 * dialogue to mask credentials in the log, stops the upload at MAIL FROM when a required login did
 * not succeed, and keeps the last 4xx/5xx reply for the error text. A file-wide flag refuses a
 * second send while one is running.
 */
#include "alerts/TMailMessage.h"

#include "alerts/TlogFile.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"

#include <curl/curl.h>
#include <mutex>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>

namespace {

constexpr int MaxPort = 65535;
// Seconds passed to curl for connecting, for waiting on any single server reply, and for the whole
// transfer including the upload.
constexpr long ConnectTimeoutSeconds = 20;
constexpr long ResponseTimeoutSeconds = 30;
constexpr long TransferTimeoutSeconds = 180;

// Header values never carry line breaks: a name or subject from outside cannot add headers.
QString singleLine(const QString& text)
{
    QString line = text;
    // CR LF is replaced first so that a Windows line end becomes one space, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

bool isPlainAscii(const QString& text)
{
    // Only printable ASCII passes; a tab, any control character or any non-ASCII character makes
    // the text need encoding.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// RFC 2047 encoded words for text that is not plain ASCII.
QByteArray encodeHeaderText(const QString& text)
{
    // The text is flattened first, so encoded words never carry line breaks either.
    const QString line = singleLine(text);
    if (isPlainAscii(line))
        return line.toUtf8();
    QByteArray out;
    // 20 UTF-16 units are at most 60 UTF-8 bytes, which gives at most 80 base64 characters per
    // word, or 84 when a surrogate pair is kept whole.
    constexpr int charsPerWord = 20;
    for (qsizetype i = 0; i < line.size(); i += charsPerWord) {
        qsizetype len = qMin<qsizetype>(charsPerWord, line.size() - i);
        // A surrogate pair is never split: when the 20th unit is a high surrogate, the word takes
        // 21 units and the extra ++i below skips the low one. For example, 45 units with a pair at
        // positions 19–20 give words starting at 0 (21 units), 21 and 41.
        if (i + len < line.size() && line[i + len - 1].isHighSurrogate())
            ++len;
        // Later words go on folded continuation lines; readers drop the whitespace between
        // adjacent encoded words, so the text joins up again.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + line.mid(i, len).toUtf8().toBase64() + "?=";
        if (len > charsPerWord)
            ++i;
    }
    return out;
}

QByteArray mailbox(const QString& name, const QString& address)
{
    // Without a name, only the bare address is written, with no angle brackets.
    if (name.isEmpty())
        return address.toUtf8();
    // Encoded words stay unquoted, because readers do not decode them inside a quoted string.
    if (!isPlainAscii(name))
        return encodeHeaderText(name) + " <" + address.toUtf8() + '>';
    QString quoted = singleLine(name);
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled a
    // second time.
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return '"' + quoted.toUtf8() + "\" <" + address.toUtf8() + '>';
}

QByteArray quotedPrintable(const QByteArray& utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    constexpr int maxColumn = 75; // and the "=" of a soft line break
    QByteArray out;
    int column = 0;
    // put starts a soft line break whenever the piece would pass column 75, so with the trailing
    // "=" no line exceeds 76 characters, and a three-byte =XX piece is never split.
    auto put = [&](const QByteArray& piece) {
        if (column + piece.size() > maxColumn) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Only CR LF pairs are real line breaks, and they reset the column. A lone CR or LF falls
        // through and is encoded as =0D or =0A.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        // A space or tab right before a CR or at the very end is encoded (=20, =09), because
        // trailing whitespace may be stripped in transit.
        const bool lineEnd = i + 1 == utf8.size() || utf8[i + 1] == '\r';
        const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd);
        // A dot at the start of a line, also of one a soft line break begins, is encoded so that
        // no server reads it as the end.
        const bool startsLine = column == 0 || column + 1 > maxColumn;
        if (plain && !(c == '.' && startsLine))
            put(QByteArray(1, char(c)));
        else
            put(QByteArray("=") + hex[c >> 4] + hex[c & 15]);
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    // Base64 is written in lines of 76 characters, each ended with CR LF, the last line included.
    // For example, 100 input bytes give 136 characters, in lines of 76 and 60.
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray textPart(const char* subtype, const QString& text)
{
    // Every line end becomes CR LF, so "a\rb\nc\r\nd" turns into "a\r\nb\r\nc\r\nd". CR LF is
    // collapsed first so that it is not doubled.
    QString crlf = text;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QLatin1String("\r\n"));
    return QByteArray("Content-Type: text/") + subtype + "; charset=UTF-8\r\n" +
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintable(crlf.toUtf8());
}

QByteArray newBoundary()
{
    // A fresh random boundary is made for each multipart. Quoted-printable always encodes "=", and
    // base64 output contains no "_", so encoded part bodies cannot contain the boundary.
    return "=_nimbora_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
}

QByteArray multipart(const char* subtype, const QList<QByteArray>& parts)
{
    const QByteArray boundary = newBoundary();
    // The preamble line is ignored by MIME readers and is shown only by programs without MIME
    // support.
    QByteArray out = QByteArray("Content-Type: multipart/") + subtype + "; boundary=\"" + boundary +
                     "\"\r\n\r\n" + "This is a multi-part message in MIME format.\r\n";
    // The line break before each delimiter belongs to the delimiter, not to the part.
    for (const QByteArray& part : parts)
        out += "\r\n--" + boundary + "\r\n" + part;
    // The closing delimiter carries the trailing "--".
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

// Everything the transfer callbacks share. The log sees every exchange, except that after an
// AUTH command the client's lines (base64 user name and password) are replaced by stars.
struct Transfer
{
    // The whole message; offset counts the bytes already handed to curl.
    QByteArray payload;
    qsizetype offset = 0;
    TlogFile* log = nullptr;
    bool authenticate = false;
    // Set when the latest EHLO answer lists LOGIN among its AUTH mechanisms.
    bool loginOffered = false;
    // Records that an AUTH command went out, which tells a refused login apart from a server that
    // offered none.
    bool authSent = false;
    // True between AUTH and the first reply other than 334; client lines sent in this span are
    // masked in the log.
    bool inAuth = false;
    bool authOk = false;
    // Set once MAIL FROM has gone out; a later failure then counts as NotSent rather than Error.
    bool sending = false;
    // Set at MAIL FROM when a login was required but did not succeed; the read and progress
    // callbacks then stop curl.
    bool abort = false;
    QByteArray lastErrorReply;

    void command(const QByteArray& line)
    {
        // Commands are matched case-insensitively on an upper-case copy, while the log keeps the
        // original line.
        const QByteArray upper = line.trimmed().toUpper();
        if (upper.startsWith("EHLO"))
            loginOffered = false; // asked again after STARTTLS; only the last answer counts
        if (upper.startsWith("AUTH ")) {
            authSent = true;
            inAuth = true;
            // "AUTH LOGIN <initial response>" is logged as "AUTH LOGIN ****", and a bare "AUTH
            // LOGIN" is logged as it is.
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (log)
                log->sent(words.mid(0, 2).join(' ') + (words.size() > 2 ? " ****" : "") + "\r\n");
            return;
        }
        if (inAuth) {
            if (log)
                log->sent("****\r\n");
            return;
        }
        if (upper.startsWith("MAIL FROM")) {
            sending = true;
            // The server offered no login at all, so the client skipped it: nothing may go out.
            if (authenticate && !authOk)
                abort = true;
        }
        if (log)
            log->sent(line);
    }

    void reply(const QByteArray& line)
    {
        if (line.startsWith("250")) {
            // Both "250-AUTH LOGIN PLAIN" and "250 AUTH LOGIN" reach this point: mid(4) drops the
            // code and its separator, and mid(5) drops "AUTH " (or "AUTH="), leaving for example
            // ["LOGIN", "PLAIN"].
            const QByteArray caps = line.mid(4).trimmed().toUpper();
            if (caps.startsWith("AUTH")) {
                const QList<QByteArray> mechs = caps.mid(5).split(' ');
                if (mechs.contains("LOGIN"))
                    loginOffered = true;
            }
        }
        // A 334 is a further challenge; any other reply ends the exchange, and only 235 counts as
        // success.
        if (inAuth && !line.startsWith("334")) {
            inAuth = false;
            authOk = line.startsWith("235");
        }
        if (line.startsWith('4') || line.startsWith('5'))
            lastErrorReply = line.trimmed();
        if (log)
            log->received(line);
    }
};

size_t readPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // Returning CURL_READFUNC_ABORT makes curl end the transfer with an error instead of uploading
    // the message.
    if (t->abort)
        return CURL_READFUNC_ABORT;
    // Copies no more than curl's buffer holds; returning 0 once offset reaches the end tells curl
    // the upload is complete.
    const size_t n = qMin<size_t>(size * count, size_t(t->payload.size() - t->offset));
    memcpy(buffer, t->payload.constData() + t->offset, n);
    t->offset += qsizetype(n);
    return n;
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // curl hands over raw bytes, routed by type: server lines go to reply, client commands go to
    // command (for masking), and message data goes straight to the log.
    const QByteArray chunk(data, qsizetype(size));
    switch (type) {
    case CURLINFO_TEXT:
        if (t->log)
            t->log->status(QString::fromUtf8(chunk).trimmed());
        break;
    case CURLINFO_HEADER_IN:
        t->reply(chunk);
        break;
    case CURLINFO_HEADER_OUT:
        t->command(chunk);
        break;
    case CURLINFO_DATA_OUT:
        if (t->log)
            t->log->sent(chunk);
        break;
    case CURLINFO_DATA_IN:
        if (t->log)
            t->log->received(chunk);
        break;
    default: // TLS records
        break;
    }
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return aborts the transfer, which also covers waits during which no read callback
    // runs.
    return static_cast<Transfer*>(user)->abort ? 1 : 0;
}

bool tlsAvailable()
{
    // True when libcurl was built with a TLS library; send uses this to decide whether a login may
    // be attempted at all.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL);
}

// Runs the transfer on this thread, handling window events between the network waits.
CURLcode performResponsive(CURL* easy)
{
    // The easy handle is driven through a multi handle so that control returns here between
    // network waits.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            // This stands for a failure of the multi handle, unless a completed transfer is
            // reported below.
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running) {
            // Waits up to 50 ms for socket activity, then gives the event loop up to 20 ms, so
            // other code, including another send, can run in the meantime.
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    int left = 0;
    // The easy handle's own result comes from its CURLMSG_DONE message.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE)
            result = msg->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result;
}

// True only while a transfer runs. Because the event loop keeps running during it, another call to
// send can arrive, and it is refused.
bool g_sending = false;

} // namespace

// logPath starts as the data folder's mail log; callers may change it before calling send.
TMailMessage::TMailMessage(TDestinationPart destination, TOriginPart origin)
    : logPath(DataPaths::MailLog()), m_destination(std::move(destination)), m_origin(std::move(origin))
{
}

QString TMailMessage::AddressOf(const QString& mailbox)
{
    const QString text = mailbox.trimmed();
    const qsizetype open = text.lastIndexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return text.mid(open + 1, close - open - 1).trimmed();
    const qsizetype space = text.lastIndexOf(u' ');
    return space >= 0 ? text.mid(space + 1) : text;
}

QString TMailMessage::NameOf(const QString& from)
{
    const qsizetype first = from.indexOf(u'"');
    const qsizetype second = first >= 0 ? from.indexOf(u'"', first + 1) : -1;
    return second > first ? from.mid(first + 1, second - first - 1) : QString();
}

QStringList TMailMessage::SplitList(const QString& list)
{
    QStringList entries;
    // Entries are trimmed and blank ones dropped: " a@b, ,c@d " gives ["a@b", "c@d"].
    for (const QString& entry : list.split(u',')) {
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    }
    return entries;
}

bool TMailMessage::IsValidAddress(const QString& address)
{
    // A shape check only: exactly one @ with text on both sides, and no whitespace, control
    // character, <, >, comma, semicolon or double quote. "x@y" passes, since no dot is required in
    // the domain.
    if (address.isEmpty() || address.count(u'@') != 1 || address.startsWith(u'@') || address.endsWith(u'@'))
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"' ||
            c.unicode() < 0x20)
            return false;
    }
    return true;
}

QByteArray TMailMessage::buildMessage(QString* error) const
{
    // The sender's address is checked first, and nothing else is built if it fails.
    const QString fromAddress = AddressOf(m_origin.from);
    if (!IsValidAddress(fromAddress)) {
        *error = QStringLiteral("Invalid sender address \"%1\"").arg(fromAddress);
        return {};
    }

    QByteArray head;
    head += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    head += "From: " + mailbox(NameOf(m_origin.from), fromAddress) + "\r\n";
    const QStringList to = SplitList(m_destination.to);
    // To and Cc are left out when empty. Bcc addresses never appear in the head, although send
    // adds them as recipients.
    if (!to.isEmpty())
        head += "To: " + encodeHeaderText(to.join(QStringLiteral(", "))) + "\r\n";
    const QStringList cc = SplitList(m_destination.cc);
    if (!cc.isEmpty())
        head += "Cc: " + encodeHeaderText(cc.join(QStringLiteral(", "))) + "\r\n";
    head += "Subject: " + encodeHeaderText(m_destination.subject) + "\r\n";
    // The ID is a random UUID followed by the domain part of the sender's address.
    head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
            fromAddress.section(u'@', 1).toUtf8() + ">\r\n";
    // Alerts always go out with the highest priority.
    head += "X-Priority: 1\r\nX-MSMail-Priority: High\r\nImportance: high\r\n";
    const QString receipt = AddressOf(m_destination.receiptTo);
    // The receipt header is added only when receiptTo yields a well-formed address; otherwise it
    // is skipped without an error.
    if (IsValidAddress(receipt))
        head += "Disposition-Notification-To: " + receipt.toUtf8() + "\r\n";
    head += "MIME-Version: 1.0\r\n";
    head += "X-Mailer: Nimbora " + AppGlobals::VersionText().toUtf8() + "\r\n";

    const QString& body = m_destination.body;
    const bool html = m_destination.html;
    QList<QByteArray> attachments;
    QMimeDatabase mimeTypes;
    for (const QString& path : m_destination.attachments) {
        QFile file(path);
        // Any attachment that cannot be read stops the whole message.
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the attachment %1: %2").arg(path, file.errorString());
            return {};
        }
        const QString name = QFileInfo(path).fileName();
        QString quotedName = singleLine(name);
        // Quotes and backslashes are removed from the file name so that it fits inside the quoted
        // parameter; non-ASCII names become encoded words.
        quotedName.remove(u'"').remove(u'\\');
        const QByteArray shownName =
            isPlainAscii(quotedName) ? quotedName.toUtf8() : encodeHeaderText(quotedName);
        attachments
            << "Content-Type: " + mimeTypes.mimeTypeForFile(path).name().toLatin1() + "; name=\"" +
                   shownName +
                   "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
                   shownName + "\"\r\n\r\n" + base64Lines(file.readAll());
    }

    QByteArray content;
    if (attachments.isEmpty()) {
        // Without attachments, the body is a single text part, plain or HTML as the sender chose.
        content = textPart(html ? "html" : "plain", body);
    } else {
        // Attachments sit beside the text, not among its alternatives: mail programs show one
        // alternative only.
        QByteArray text =
            html ? multipart(
                       "alternative",
                       {textPart("plain", QStringLiteral("This message is formatted as HTML.\r\n") + body),
                        textPart("html", body)})
                 : textPart("plain", body);
        // The text comes first, followed by the attachments in list order.
        content = multipart("mixed", QList<QByteArray>{text} + attachments);
    }
    // The content starts with its own Content-Type header and blank line, and these complete the
    // head.
    return head + content;
}

TMailMessage::Result TMailMessage::send()
{
    // Results are reset so that a repeated send never keeps an earlier outcome.
    sent = false;
    errorText.clear();
    static std::once_flag curlInit;
    // curl_global_init runs once per process, before the first easy handle is made.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    auto fail = [this](Result result, const QString& text) {
        errorText = text;
        return result;
    };
    // Every check below runs before any connection is made.
    if (g_sending)
        return fail(Result::Error, QStringLiteral("Another message is being sent"));
    if (m_origin.host.trimmed().isEmpty())
        return fail(Result::Error, QStringLiteral("No mail server is set"));
    if (m_origin.port < 1 || m_origin.port > MaxPort)
        return fail(Result::Error, QStringLiteral("Port %1 is out of range (1-65535)").arg(m_origin.port));
    // A login needs a user name; without one nothing is sent (no error text).
    if (m_origin.authenticate && m_origin.userId.isEmpty())
        return Result::NotSent;

    QStringList recipients;
    // Recipients are taken from To, Cc and Bcc in that order. The first malformed entry fails the
    // whole send, and duplicates are kept.
    for (const QString& list : {m_destination.to, m_destination.cc, m_destination.bcc}) {
        for (const QString& entry : SplitList(list)) {
            const QString address = AddressOf(entry);
            if (!IsValidAddress(address))
                return fail(Result::Error, QStringLiteral("Invalid recipient address \"%1\"").arg(entry));
            recipients << address;
        }
    }
    if (recipients.isEmpty())
        return fail(Result::Error, QStringLiteral("No recipient address"));

    QString buildError;
    Transfer transfer;
    // An empty payload means buildMessage failed and set buildError.
    transfer.payload = buildMessage(&buildError);
    if (transfer.payload.isEmpty())
        return fail(Result::Error, buildError);
    transfer.authenticate = m_origin.authenticate;

    // Port 465 uses smtps, with TLS from the moment of connecting; any other port uses smtp, with
    // STARTTLS as set below.
    const bool implicitTls = m_origin.port == 465;
    if (m_origin.authenticate && !tlsAvailable())
        return fail(Result::Error,
                    QStringLiteral("TLS is not available, so the login cannot be sent safely"));

    QUrl url;
    url.setScheme(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(m_origin.host.trimmed());
    url.setPort(m_origin.port);
    // A host that QUrl rejects, or that is empty after parsing, is refused before curl sees it.
    if (!url.isValid() || url.host().isEmpty())
        return fail(Result::Error, QStringLiteral("Invalid mail server \"%1\"").arg(m_origin.host));

    TlogFile log(logPath);
    // Logging is set up only when asked for and when the file opens; otherwise transfer.log stays
    // null and every callback skips logging.
    if (m_origin.log && log.open())
        transfer.log = &log;

    CURL* curl = curl_easy_init();
    if (!curl)
        return fail(Result::Error, QStringLiteral("Cannot start the mail client"));
    // curl writes its detailed error message here, so the buffer must stay alive until the
    // transfer ends.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
    // The envelope sender comes from the same address that the From header uses.
    const QByteArray from = '<' + AddressOf(m_origin.from).toUtf8() + '>';
    const QByteArray user = m_origin.userId.toUtf8();
    const QByteArray password = m_origin.password.toUtf8();
    // SSL_CERT_FILE and SSL_CERT_DIR, when set, are passed to curl as its certificate file and
    // folder.
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    const QByteArray caDir = qgetenv("SSL_CERT_DIR");
    curl_slist* rcpt = nullptr;
    for (const QString& r : recipients)
        rcpt = curl_slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());

    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One message per connection: QUIT goes out (and into the log) as soon as it is sent.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TransferTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    // Verbose mode is what makes curl call onDebug with every command and reply, so the masking
    // and the abort at MAIL FROM depend on it even when nothing is logged.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    // curl calls the progress callback only while NOPROGRESS is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (tlsAvailable() && !implicitTls) {
        // Credentials travel only inside TLS; an anonymous message may go out in plain text
        // when the server offers no TLS.
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         long(m_origin.authenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    }
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!caDir.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAPATH, caDir.constData());
    if (m_origin.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Limits curl to the LOGIN mechanism.
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }

    // The flag is raised only around the transfer; every earlier return leaves it false.
    g_sending = true;
    const CURLcode code = performResponsive(curl);
    g_sending = false;
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);

    Result result = Result::Sent;
    // Success needs both a clean curl result and no abort.
    if (code == CURLE_OK && !transfer.abort) {
        sent = true;
    } else if (transfer.abort || (code == CURLE_LOGIN_DENIED && !transfer.authSent)) {
        // No LOGIN on offer: not an error of the connection, the message simply cannot go.
        result = Result::NotSent;
    } else {
        // curl's detailed buffer is preferred; the generic text for the code is the fallback.
        QString message = QString::fromUtf8(errorBuffer).trimmed();
        if (message.isEmpty())
            message = QString::fromUtf8(curl_easy_strerror(code));
        // With authenticate on, TLS is required, so this code means STARTTLS was missing and the
        // login was not sent.
        if (code == CURLE_USE_SSL_FAILED)
            message =
                QStringLiteral("The server does not offer STARTTLS; the login is never sent unencrypted");
        // The server's last 4xx/5xx reply is appended unless the message already contains it, as
        // in "... (550 mailbox unavailable)".
        if (!transfer.lastErrorReply.isEmpty() &&
            !message.contains(QString::fromUtf8(transfer.lastErrorReply)))
            message += QStringLiteral(" (") + QString::fromUtf8(transfer.lastErrorReply) + u')';
        errorText = message;
        // A failure after MAIL FROM, such as a refused sender or recipient, counts as NotSent; a
        // failure before it counts as Error.
        result = transfer.sending && !transfer.abort ? Result::NotSent : Result::Error;
    }
    if (transfer.log)
        log.close();
    return result;
}
