/*
 * Parses, prints and orders three-part program versions: each part must be one to six ASCII
 * digits, and comparison runs on major, then minor, then build as integers.
 */
#include "updatecheck/ProgramVersion.h"

#include <QStringList>

namespace {

constexpr int kMaxDigits = 6; // keeps every part far inside an int

std::optional<int> part(const QString& text)
{
    // Six digits cap a part at 999999, so toInt cannot overflow; an empty part, as in "1..2",
    // fails here.
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    for (const QChar c : text) {
        // Only ASCII digits pass, so signs, spaces and digits of other scripts are refused before
        // toInt.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toInt();
}

} // namespace

std::optional<ProgramVersion> ProgramVersion::Parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> major = part(parts.at(0));
    const std::optional<int> minor = part(parts.at(1));
    const std::optional<int> build = part(parts.at(2));
    if (!major || !minor || !build)
        return std::nullopt;
    return ProgramVersion{*major, *minor, *build};
}

ProgramVersion ProgramVersion::Installed()
{
    return {NIMBORA_VERSION_MAJOR, NIMBORA_VERSION_MINOR, NIMBORA_VERSION_PATCH};
}

QString ProgramVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

bool ProgramVersion::operator<(const ProgramVersion& other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return build < other.build;
}
