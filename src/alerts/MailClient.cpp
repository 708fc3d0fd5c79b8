/*
 * Turns name=value pairs into an xdg-email command line and starts it detached, so the user's mail
 * program opens a compose window. Send builds the arguments with Arguments first and gives -1 with
 * an error text when they are refused or the program cannot start. SendToFriendValues supplies the
 * Help menu's prefilled subject and body.
 */
#include "alerts/MailClient.h"

#include "alerts/AlertText.h"
#include "base/AppGlobals.h"

#include <QFileInfo>
#include <QProcess>

namespace MailClient {

namespace {

// Names match without regard to case, and the first matching pair wins. A missing name gives an
// empty string, which is why hasValue is needed to tell it from an empty value.
QString valueOf(const Values& values, const QString& name)
{
    for (const auto& [key, value] : values) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

bool hasValue(const Values& values, const QString& name)
{
    for (const auto& entry : values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList Arguments(const Values& values, QString* error)
{
    // "--utf8" is always first, so a non-empty result means success and an empty one means a
    // refused value.
    QStringList args{QStringLiteral("--utf8")};
    if (hasValue(values, QStringLiteral("subject")))
        args << QStringLiteral("--subject") << valueOf(values, QStringLiteral("subject"));
    if (hasValue(values, QStringLiteral("body"))) {
        // The mail program turns each "\n" into a line break of its own; a "\r\n" would come out
        // as an empty line after every line.
        QString body = valueOf(values, QStringLiteral("body"));
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        args << QStringLiteral("--body") << body;
    }
    // The numbering stops at the first gap: attachment0 and attachment2 attach only attachment0.
    for (int i = 0; hasValue(values, QStringLiteral("attachment%1").arg(i)); ++i) {
        // Absolute paths start with "/", so no file name can pass for an option.
        args << QStringLiteral("--attach")
             << QFileInfo(valueOf(values, QStringLiteral("attachment%1").arg(i))).absoluteFilePath();
    }
    const QString to = valueOf(values, QStringLiteral("to")).trimmed();
    if (!to.isEmpty()) {
        // A leading "-" would be read as an option, and a line break could split the address.
        // Either one rejects the whole call.
        if (to.startsWith(u'-') || to.contains(u'\n') || to.contains(u'\r')) {
            if (error)
                *error = QStringLiteral("Invalid recipient \"%1\"").arg(to);
            return {};
        }
        args << to;
    }
    return args;
}

int Send(const Values& values, QString* error)
{
    QString argumentError;
    const QStringList args = Arguments(values, &argumentError);
    if (args.isEmpty()) {
        if (error)
            *error = argumentError;
        return -1;
    }
    // Nothing waits for the program: 0 only means xdg-email started, not that any mail was sent.
    if (!QProcess::startDetached(QStringLiteral("xdg-email"), args)) {
        if (error)
            *error = QStringLiteral("The mail program could not be started (xdg-email)");
        return -1;
    }
    return 0;
}

Values SendToFriendValues()
{
    const QString version = AppGlobals::VersionText();
    const QString site = AlertText::ProductWebSite();
    const QStringList body = {
        QStringLiteral("Hello,"),
        QString(),
        QStringLiteral("I thought this Weather program might interest you!"),
        QString(),
        QStringLiteral("Nimbora v") + version,
        QString(),
        QStringLiteral("Nimbora sits in your system tray and keeps the current temperature and conditions "
                       "in view, with forecasts, radar and satellite images, and severe weather alerts "
                       "for places in the United States."),
        QStringLiteral("--"),
        QStringLiteral("Download the latest version of Nimbora at:"),
        QStringLiteral("Nimbora v") + version + QStringLiteral(" by Corvane"),
        site,
    };
    // The body is joined with CR LF, and Arguments turns that back into LF for xdg-email.
    return {{QStringLiteral("subject"), QStringLiteral("Thought this program might interest you!")},
            {QStringLiteral("body"), body.join(QStringLiteral("\r\n"))}};
}

} // namespace MailClient
