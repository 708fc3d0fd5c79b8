// nimbora-cli set FILE SECTION KEY VALUE: writes one value into an INI file the way the program
// writes its files (IniFile: names compared without case, every other line kept, the file replaced
// whole and atomically). FILE without a "/" is a file of the data folder ("settings.ini").
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <QFileInfo>

namespace {

QString filePath(const QString& file)
{
    return file.contains(u'/') ? QFileInfo(file).absoluteFilePath() : DataFolder() + file;
}

int runSet(const QStringList& args)
{
    if (args.size() != 4) {
        CliError(QStringLiteral("usage: nimbora-cli set FILE SECTION KEY VALUE"));
        return 2;
    }
    const QString& section = args.at(1);
    const QString& key = args.at(2);
    const QString& value = args.at(3);
    // Refused rather than changed: a name that would read back differently, or a value that
    // would lose its line breaks, is not what the caller meant to store.
    if (!IniFile::IsSectionName(section)) {
        CliError(QStringLiteral("not a section name: \"%1\"").arg(section));
        return 2;
    }
    if (!IniFile::IsKeyName(key)) {
        CliError(QStringLiteral("not a key name: \"%1\"").arg(key));
        return 2;
    }
    if (value.contains(u'\n') || value.contains(u'\r')) {
        CliError(QStringLiteral("a value is one line"));
        return 2;
    }
    const QString path = filePath(args.at(0));
    // A key of the settings table gets a value of its type: a wrong one would read back as
    // the default without a word.
    if (path == Settings::FilePath()) {
        if (const auto known = SettingsTable::Find(section, key)) {
            const QString problem = SettingsTable::CheckStoredText(*known, value);
            if (!problem.isEmpty()) {
                CliError(QStringLiteral("%1/%2: %3, not \"%4\"").arg(section, key, problem, value));
                return 2;
            }
        }
    }
    IniFile ini(path);
    if (!ini.errorString().isEmpty()) {
        CliError(QStringLiteral("%1: %2").arg(ini.path(), ini.errorString()));
        return 1;
    }
    ini.writeString(section, key, value);
    if (!ini.updateFile()) {
        CliError(QStringLiteral("%1 was not written: %2").arg(ini.path(), ini.errorString()));
        return 1;
    }
    return 0;
}

CliCommandRegistration reg(
    QStringLiteral("set"),
    {QStringLiteral("FILE SECTION KEY VALUE"),
     QStringLiteral("Writes one value into an INI file (FILE without a / is in the data folder); a known key "
                    "of settings.ini takes only a value of its type"),
     runSet});

} // namespace
