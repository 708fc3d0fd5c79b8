// libFuzzer target: the INI-shaped files that come from outside (a settings or list file edited
// by hand or damaged, myimages.ini, a skin file the user picks, the update information file the
// product's server sends). Whatever the bytes: the reader ends in a reading or a refusal with a
// reason, a file written back reads as it was, and a value written through IniFile comes back
// as written without adding lines or sections.
#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "FuzzSupport.h"
#include "images/UserImageList.h"
#include "skins/SkinFile.h"
#include "updatecheck/UpdateInfo.h"

#include <cstddef>
#include <cstdint>
#include <QFile>

namespace {

QString dataFolder()
{
    static const QString folder = FuzzScratchFolder("ini");
    return folder;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Every section and key the text holds reads the same after the text is written out and read
// again: a rewrite by the program never changes what a file says.
void checkRoundTrip(const IniFile& ini)
{
    const IniFile again = IniFile::FromText(ini.toText());
    require(again.sections() == ini.sections());
    for (const QString& section : ini.sections()) {
        require(again.keys(section) == ini.keys(section));
        for (const QString& key : ini.keys(section))
            require(again.readString(section, key, QString()) == ini.readString(section, key, QString()));
    }
}

// A value written under names IniFile accepts reads back (line breaks become blanks) and the
// other sections stay as they were.
void checkWrite(IniFile ini, const QString& section, const QString& key, const QString& value)
{
    if (!IniFile::IsSectionName(section) || !IniFile::IsKeyName(key))
        return;
    const QStringList before = ini.sections();
    ini.writeString(section, key, value);
    const IniFile again = IniFile::FromText(ini.toText());
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    require(again.readString(section, key, QStringLiteral("-")) == expected);
    const QStringList after = again.sections();
    require(after.size() == before.size() || (after.size() == before.size() + 1 && after.last() == section));
}

void checkUpdateInfo(const QByteArray& bytes)
{
    const UpdateInfo::Reading r = UpdateInfo::Read(bytes);
    require(r.info.has_value() != !r.error.isEmpty());
    if (r.info) {
        require(r.info->downloadPage.scheme() == QLatin1String("https"));
        require(r.info->date.isValid());
        require(r.info->note.size() <= UpdateInfo::kMaxNoteLength && !r.info->note.contains(u'\n') &&
                !r.info->note.contains(u'\r'));
    }
}

void checkSkin(const QByteArray& bytes)
{
    const QString path = dataFolder() + QStringLiteral("fuzz.skn");
    writeFile(path, bytes);
    const SkinReading r = SkinFile::Read(path);
    require(r.skin.has_value() == r.errors.isEmpty());
    if (r.skin) {
        require(!r.skin->name.isEmpty());
        for (const QString& role : SkinFile::RequiredRoles())
            require(r.skin->colour(role).has_value());
    }
}

// myimages.ini as the image page and the wallpaper meet it: whatever the file holds, adding an
// entry and removing it again loses no entry.
void checkUserImages(const QByteArray& bytes)
{
    const QString path = dataFolder() + QStringLiteral("myimages.ini");
    writeFile(path, bytes);
    UserImageList list(path);
    if (!list.load())
        return;
    const QList<UserImage> before = list.entries();
    for (const UserImage& image : before.mid(0, 5)) // each lookup reads the file again
        require(image.section >= 0 && list.find(image.name).section >= 0);
    if (before.size() > 40)
        return; // renumbering is linear in the entries; a long list adds time, not paths
    const QString name = QStringLiteral("Fuzz entry \u00e9");
    if (!list.add(name, QStringLiteral("https://images.test/fuzz.png"), true))
        return;
    require(list.find(name).url == QLatin1String("https://images.test/fuzz.png"));
    require(list.remove(name));
    // Sections past a damaged Total that the add had to step over are listed now; the entries
    // listed before come first, unchanged.
    const QList<UserImage> after = list.entries();
    require(after.size() >= before.size() && list.find(name).section < 0);
    for (qsizetype i = 0; i < before.size(); ++i)
        require(after[i].name == before[i].name && after[i].url == before[i].url);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppGlobals::SetDataFolder(dataFolder());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const IniFile ini = IniFile::FromText(QString::fromUtf8(bytes));
    checkRoundTrip(ini);
    // The last three NUL-separated fields, when there are any, are a section, key and value to write.
    const QList<QByteArray> fields = bytes.split('\0');
    if (fields.size() >= 4) {
        const auto field = [&](qsizetype fromEnd) {
            return QString::fromUtf8(fields[fields.size() - fromEnd]);
        };
        checkWrite(ini, field(3), field(2), field(1));
    }
    checkUpdateInfo(bytes);
    checkSkin(bytes);
    checkUserImages(bytes);
    return 0;
}
