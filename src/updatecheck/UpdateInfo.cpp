/*
 * Validates a downloaded update information file step by step and returns a reason at the first
 * failure: emptiness and size, UTF-8 text without NUL, not an HTML page, then the [Update] keys
 * Version, Date and Url, each checked for its form. An UpdateInfo is built only once all pass,
 * with the optional note stripped of control and format characters and cut to kMaxNoteLength.
 */
#include "updatecheck/UpdateInfo.h"

#include "config/IniFile.h"

#include <QStringDecoder>

namespace {

const QString kSection = QStringLiteral("Update");

UpdateInfo::Reading refuse(const QString& why)
{
    return {std::nullopt, why};
}

// A web server's error or login page often comes back with status 200.
bool looksLikeHtml(const QString& text)
{
    // Only the first 512 characters are inspected, lowercased, so "<HTML" and a leading doctype
    // both count.
    const QString start = text.trimmed().left(512).toLower();
    return start.startsWith(u'<') || start.contains(QLatin1String("<html"));
}

// The note is shown in a dialog as plain text: control characters go, length is bounded.
QString cleanNote(const QString& note)
{
    QString clean;
    for (const QChar c : note) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean.append(c);
    }
    // Trimming comes before the cut, so leading blanks do not use up the 500 characters.
    return clean.trimmed().left(UpdateInfo::kMaxNoteLength);
}

} // namespace

UpdateInfo::Reading UpdateInfo::Read(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return refuse(QStringLiteral("the update information file is empty"));
    if (bytes.size() > kMaxBytes)
        return refuse(
            QStringLiteral("the update information file is larger than %1 KB").arg(kMaxBytes / 1024));
    // Stateless decoding of the whole buffer reports invalid UTF-8 through hasError; NUL is
    // refused separately because it decodes without error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return refuse(QStringLiteral("the update information file is not text"));
    if (looksLikeHtml(text))
        return refuse(QStringLiteral("the server sent a web page instead of the update information"));

    const IniFile ini = IniFile::FromText(text);
    const QString versionText = ini.readString(kSection, QStringLiteral("Version"), QString()).trimmed();
    if (versionText.isEmpty())
        return refuse(QStringLiteral("the update information names no version"));
    const std::optional<ProgramVersion> version = ProgramVersion::Parse(versionText);
    // Texts quoted in messages are cut to 40 or 80 characters, so a long value cannot flood the
    // log or a dialog.
    if (!version)
        return refuse(
            QStringLiteral("the version \"%1\" is not major.minor.build").arg(versionText.left(40)));

    const QString dateText = ini.readString(kSection, QStringLiteral("Date"), QString()).trimmed();
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return refuse(QStringLiteral("the date \"%1\" is not YYYY-MM-DD").arg(dateText.left(40)));

    const QString urlText = ini.readString(kSection, QStringLiteral("Url"), QString()).trimmed();
    const QUrl url(urlText, QUrl::StrictMode);
    // StrictMode rejects malformed addresses; beyond that the scheme must be https, a host must be
    // present and user info is refused.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty())
        return refuse(
            QStringLiteral("the download page \"%1\" is not an https address").arg(urlText.left(80)));

    UpdateInfo info;
    info.version = *version;
    info.date = date;
    info.downloadPage = url;
    info.note = cleanNote(ini.readString(kSection, QStringLiteral("Note"), QString()));
    return {info, QString()};
}
