#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of "My Images".
struct UserImage
{
    QString name;
    QString url;
    bool animate = false;
    int section = -1; // n of section Image<n>
};

// The user's own picture list, myimages.ini in the data folder: [Images] Total and
// LastImageIdx, then sections Image0..Image<Total-1> with Name, Url and Animate. Lookups go by
// name; where names repeat, the entry with the higher section number wins. Every change is
// written at once (atomically, through IniFile). Headless: the image page and the wallpaper
// both work on it.
class UserImageList
{
public:
    // A larger Total is read as this many entries; add() refuses past it.
    static constexpr int MaxEntries = 10000;

    // myimages.ini in the data folder.
    UserImageList();
    explicit UserImageList(const QString& path);

    // Reads the file; when Total reads 0 (no file, empty file) writes the default entries first.
    // False when the file could not be read or the defaults could not be written.
    bool load();

    // The entries in section order; sections that Total counts but the file lacks are left out
    // and reported by problems().
    QList<UserImage> entries() const;
    // The names as the My Images box lists them: sorted alphabetically, repeats kept.
    QStringList sortedNames() const;
    // The entry named so (the last one when names repeat); section -1 when there is none.
    UserImage find(const QString& name) const;

    // Adds an entry as section Image<Total>; false (nothing written) when the name or the
    // address is shorter than 2 characters, or the file could not be written.
    bool add(const QString& name, const QString& url, bool animate);
    // Removes the entry named so (the last one when names repeat), renumbers the following
    // sections down by one and lowers Total. False when no entry has that name or the write failed.
    bool remove(const QString& name);

    // What is wrong with the file as read (missing sections, empty addresses, a failed write).
    QStringList problems() const;
    QString path() const { return m_path; }

    // The six entries of a new list, addresses built from the current service settings.
    static QList<UserImage> Defaults();

private:
    QString m_path;
    QStringList m_writeErrors;
};
