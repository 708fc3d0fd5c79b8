/*
 * Holds an INI file as a preamble of lines plus an ordered list of sections, each a list of lines
 * that are either key/value pairs or raw text kept verbatim. reload reads and decodes the file and
 * hands the text to parse. Reads and writes find sections and keys by a linear, case-insensitive
 * scan, and every real change sets m_modified. updateFile rebuilds the text through toText and
 * writes it only when something changed and the source was readable, keeping Latin-1 when the text
 * still fits it.
 */
#include "config/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

// The file is read at once; a failed read is recorded in m_error and m_unreadable, not thrown.
IniFile::IniFile(const QString& path) : m_path(path)
{
    reload();
}

IniFile IniFile::FromText(const QString& text)
{
    // The constructor's reload sees an empty path, finds no file and leaves everything empty; the
    // flag has to be set afterwards, because reload clears it.
    IniFile ini{QString()};
    ini.m_unreadable = true; // nothing to write back to
    ini.parse(text);
    return ini;
}

bool IniFile::reload()
{
    // Everything is reset first, so a missing or failed read leaves an empty, unmodified file and
    // no stale lines.
    m_preamble.clear();
    m_sections.clear();
    m_modified = false;
    m_unreadable = false;
    m_latin1 = false;
    m_error.clear();
    QFile file(m_path);
    // A missing file is not an error: it reads as empty, and updateFile may later create it.
    if (!file.exists())
        return true;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // An open failure and a read error both end here; m_unreadable then stops updateFile from
    // replacing the file.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        m_unreadable = true;
        return false;
    }
    // Files written by older versions or by hand may be Latin-1; UTF-8 is preferred when valid.
    // Latin-1 maps every byte to one character, so even a garbage file survives a rewrite.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding of the whole buffer: any invalid sequence sets hasError and the bytes are
    // read again as Latin-1.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    parse(text);
    return true;
}

void IniFile::parse(const QString& text)
{
    // Lines before the first header go to the preamble; each header switches the target to its new
    // section's lines.
    std::vector<Line>* target = &m_preamble;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        // Lines split at LF and lose a trailing CR, so CRLF and LF both read; text ending in "\n"
        // adds no empty last line, because the loop stops once start reaches size.
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = size;
        QString line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // The name is trimmed inside the brackets, so "[ Main ]" names "Main". A repeated header
        // makes a second section of that name, which findSection never reaches.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2) {
            // push_back can move the sections, so target is taken from back() right after it.
            m_sections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            target = &m_sections.back().lines;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A key needs "=" after a non-blank name on a line not starting with ";". The value is
        // everything after the first "=", untrimmed: "a = b" stores " b".
        if (eq > 0 && !trimmed.startsWith(u';') && !line.left(eq).trimmed().isEmpty())
            target->push_back({line.left(eq).trimmed(), line.mid(eq + 1)});
        else
            target->push_back({QString(), line});
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // Reuses the const lookup; the const is cast away only because *this is non-const here.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findKey(const Section& section, const QString& key)
{
    for (const Line& l : section.lines) {
        // Comment and blank lines have empty keys and never match; with repeated keys the first
        // wins.
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const Section* s = findSection(section);
    const Line* l = s ? findKey(*s, key) : nullptr;
    return l ? l->text : def;
}

int IniFile::parseInteger(const QString& text, int def)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    // "$1F" and "0x1F" both read as 31; anything else is decimal.
    if (t.startsWith(u'$'))
        value = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    // The signed parse fails above 0x7FFFFFFF, so the text is read again unsigned and cast:
    // "$FFFFFFFF" gives -1.
    if (!ok && (t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))) {
        // Colours and flags are written as unsigned 32-bit hexadecimal.
        const uint u = t.mid(t.startsWith(u'$') ? 1 : 2).toUInt(&ok, 16);
        value = static_cast<int>(u);
    }
    return ok ? value : def;
}

namespace {

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.contains(u'\r') && !name.contains(u'\n');
}

} // namespace

bool IniFile::IsSectionName(const QString& name)
{
    return isPlainName(name) && !name.contains(u']');
}

bool IniFile::IsKeyName(const QString& name)
{
    return isPlainName(name) && !name.contains(u'=') && !name.startsWith(u';') && !name.startsWith(u'[');
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString text = readString(section, key, QString());
    // A key with an empty value gives def, the same as a missing key.
    return text.isEmpty() ? def : parseInteger(text, def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // "2" reads true; text that is not a number gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

namespace {

QString singleLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

void IniFile::writeString(const QString& sectionName, const QString& keyName, const QString& rawValue)
{
    // Names are flattened before lookup, so the flattened name is what is found or added.
    const QString section = singleLine(sectionName);
    const QString key = singleLine(keyName);
    const QString value = singleLine(rawValue);
    Section* s = findSection(section);
    // A new section is appended at the end of the file.
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    Line* l = const_cast<Line*>(findKey(*s, key));
    if (l) {
        // An equal value returns before m_modified is set, so rewriting a value causes no file
        // write.
        if (l->text == value)
            return;
        l->text = value;
    } else {
        // Keep trailing blank lines after the new key, so sections stay visually apart.
        auto pos = s->lines.end();
        // Walks back over trailing blank raw lines: with [a=1, "", ""] the key goes at index 1,
        // ahead of both blanks; a comment line stops the walk.
        while (pos != s->lines.begin() && (pos - 1)->key.isEmpty() && (pos - 1)->text.trimmed().isEmpty())
            --pos;
        s->lines.insert(pos, {key, value});
    }
    m_modified = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findKey(*s, key);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections) {
        bool seen = false;
        // Names that differ only in case are listed once, in the first spelling met.
        for (const QString& n : std::as_const(names))
            seen = seen || n.compare(s.name, Qt::CaseInsensitive) == 0;
        if (!seen)
            names << s.name;
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section)) {
        for (const Line& l : s->lines) {
            if (!l.key.isEmpty())
                names << l.key;
        }
    }
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    const auto before = m_sections.size();
    // Removes every section of that name, repeated headers included.
    std::erase_if(m_sections,
                  [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
    m_modified = m_modified || before != m_sections.size();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    const auto before = s->lines.size();
    // Removes every copy of the key, but only within the first section of that name.
    std::erase_if(s->lines, [&](const Line& l) {
        return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    m_modified = m_modified || before != s->lines.size();
}

bool IniFile::renameSection(const QString& from, const QString& to)
{
    Section* s = findSection(from);
    // A change of case alone is allowed, because `to` then matches `from` itself.
    if (!s || (from.compare(to, Qt::CaseInsensitive) != 0 && findSection(to)))
        return false;
    s->name = singleLine(to);
    m_modified = true;
    return true;
}

QString IniFile::toText() const
{
    QString out;
    // Every line ends in CRLF, whatever the file used when read.
    auto appendLines = [&out](const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            if (l.key.isEmpty())
                out += l.text;
            else
                out += l.key + u'=' + l.text;
            out += QLatin1String("\r\n");
        }
    };
    appendLines(m_preamble);
    for (const Section& s : m_sections) {
        out += u'[' + s.name + QLatin1String("]\r\n");
        appendLines(s.lines);
    }
    return out;
}

bool IniFile::updateFile()
{
    // Nothing changed: success without touching the disk.
    if (!m_modified)
        return true;
    // Also refuses the instances made by FromText, which have no path.
    if (m_unreadable) {
        m_error = QStringLiteral("%1 could not be read; it is left as it is").arg(m_path);
        return false;
    }
    const QString text = toText();
    QByteArray bytes;
    if (m_latin1) {
        bytes = text.toLatin1();
        // toLatin1 cannot keep characters beyond Latin-1, so decoding the bytes again shows a
        // difference, and the whole file is written as UTF-8 instead.
        if (QString::fromLatin1(bytes) != text) // a new value needs more than Latin-1
            bytes = text.toUtf8();
    } else {
        bytes = text.toUtf8();
    }
    // The new text goes to a temporary file in the same folder, is flushed to the disk and then
    // renamed over the old file: a crash, a kill or a full disk leaves the old file whole. The
    // explicit flush matters: this Qt's commit() renames even when its own final flush failed
    // (a full disk), which left an empty file in place of the old one.
    QSaveFile file(m_path);
    // The first failing step ends the chain; without commit, QSaveFile discards its temporary file
    // and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    // Cleared only after success, so a failed write can be tried again with the same changes.
    m_modified = false;
    m_error.clear();
    return true;
}
