// nimbora-cli skins [FILE...]: without files, lists the stored skins (number, caption, SkinName,
// file; tab-separated). With files, checks each skin file as the program loads it and prints its
// errors, and as warnings every pair below the WCAG AA contrast: texts and links (4.5:1, 3:1 when
// disabled), control outlines and focus borders (3:1), and the texts of the weather pages in the
// colours the skin's name picks; the exit code is 1 when a file cannot be loaded.
#include "cli/CliCommand.h"
#include "skins/SkinContrast.h"
#include "skins/SkinEngine.h"
#include "skins/SkinFile.h"
#include "skins/StoredSkins.h"

namespace {

int listStoredSkins()
{
    int failures = 0;
    for (const StoredSkin& stored : StoredSkins::All()) {
        const QString path = StoredSkins::FilePath(stored.number);
        const SkinReading reading = SkinFile::Read(path);
        if (!reading.skin) {
            CliError(reading.errors.join(u'\n'));
            ++failures;
        }
        CliPrint(QStringList{QString::number(stored.number), QString::fromLatin1(stored.caption),
                             reading.skin ? reading.skin->name : QStringLiteral("?"), path}
                     .join(u'\t'));
    }
    return failures == 0 ? 0 : 1;
}

// True when the file would load.
bool checkSkinFile(const QString& path)
{
    const SkinReading reading = SkinFile::Read(path);
    QStringList errors = reading.errors;
    if (reading.skin) {
        const QString sheetError = SkinEngine::CheckStyleSheet(reading.skin->styleSheet);
        if (!sheetError.isEmpty())
            errors << path + QStringLiteral(": ") + sheetError;
    }
    for (const QString& error : errors)
        CliPrint(QStringLiteral("error: ") + error);
    if (!errors.isEmpty())
        return false;
    for (const QString& shortfall : SkinContrast::Shortfalls(*reading.skin))
        CliPrint(QStringLiteral("warning: %1: %2").arg(path, shortfall));
    CliPrint(QStringLiteral("ok: %1: \"%2\"").arg(path, reading.skin->name));
    return true;
}

int runSkins(const QStringList& args)
{
    if (args.isEmpty())
        return listStoredSkins();
    bool allLoad = true;
    for (const QString& path : args)
        allLoad = checkSkinFile(path) && allLoad;
    return allLoad ? 0 : 1;
}

const CliCommandRegistration registration(
    QStringLiteral("skins"),
    {QStringLiteral("[FILE...]"),
     QStringLiteral(
         "Lists the stored skins (number, caption, SkinName, file), or checks skin files and prints "
         "their errors and contrast warnings (texts, links, control outlines, page colours)"),
     runSkins});

} // namespace
