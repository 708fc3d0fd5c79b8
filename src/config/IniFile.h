#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// An INI file held in memory, for every settings and list file of the program.
//
// Section and key names compare without regard to case; the order of sections and keys,
// comments and lines we do not understand are kept as they were. Values are raw text.
// A missing file, section or key reads as the caller's default. Nothing is written until a
// value is deliberately changed and updateFile() is called; every flush replaces the whole
// file atomically (temporary file in the same folder, then rename), so an interrupted write
// leaves the previous file whole.
class IniFile
{
public:
    explicit IniFile(const QString& path);
    // An INI text read from memory (a downloaded file); it has no path and is never written.
    static IniFile FromText(const QString& text);

    const QString& path() const { return m_path; }
    // Reads the file again, dropping unsaved changes. False when it exists but cannot be read;
    // such a file is then never overwritten by updateFile(), so nothing the user had is lost.
    bool reload();

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal or "0x"/"$" hexadecimal; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Stored as an integer, non-zero is true ("1"/"0" when written).
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Line breaks in names and values become blanks: a value can never add lines or sections.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    // Renames a section in place; false when `from` does not exist or `to` already does.
    bool renameSection(const QString& from, const QString& to);

    bool isModified() const { return m_modified; }
    // Writes the file when something changed. False on a failed write (the old file stays).
    bool updateFile();
    QString errorString() const { return m_error; }

    // The whole text as it would be written.
    QString toText() const;
    static int parseInteger(const QString& text, int def);

    // Names a file can hold so that they read back as written: no line breaks, no blanks at
    // either end, not empty; a section name without "]", a key without "=" that does not start
    // with ";" (a comment) or "[" (it could read as a section header).
    static bool IsSectionName(const QString& name);
    static bool IsKeyName(const QString& name);

private:
    struct Line
    {
        QString key;  // empty for comments, blank and unknown lines
        QString text; // the value for keys, the raw line otherwise
    };
    struct Section
    {
        QString name;
        std::vector<Line> lines;
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findKey(const Section& section, const QString& key);

    QString m_path;
    QString m_error;
    std::vector<Line> m_preamble; // lines before the first section header
    std::vector<Section> m_sections;
    bool m_modified = false;
    bool m_unreadable = false; // exists but could not be read: never replaced
    bool m_latin1 = false;     // read as Latin-1 (not valid UTF-8): written back the same way
};
