#pragma once

#include <optional>
#include <QString>

// A program version "major.minor.build", compared part by part as numbers (0.10.0 is newer than
// 0.9.9).
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;

    // Exactly three parts of one to six decimal digits; anything else ("1.x", "1.2",
    // "99999999999", signs, blanks inside) is no version.
    static std::optional<ProgramVersion> Parse(const QString& text);
    // The version of this build.
    static ProgramVersion Installed();

    QString toString() const;
    bool operator==(const ProgramVersion&) const = default;
    // Written out: <compare> in a header that moc reads stops moc.
    bool operator<(const ProgramVersion& other) const;
    bool operator>(const ProgramVersion& other) const { return other < *this; }
};
