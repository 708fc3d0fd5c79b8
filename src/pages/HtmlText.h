#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Helpers for putting plain text into the pages we generate. Every value that comes from the
// network or the user goes through HtmlEscape (text and quoted attribute values alike); the
// markup the program builds itself is written as it is.
namespace HtmlText {

// Escapes &, <, >, " and ' so the text shows as text in element content and in a quoted
// attribute value.
QString Escape(const QString& text);

// A link target taken from a downloaded document, escaped for an href attribute. Only web
// addresses (http, https) are linked; anything else (javascript:, data:, ...) gives "#"; empty stays empty.
QString LinkUrl(const QString& url);

// The charset a page's markup declares (`charset=...` in its first few kilobytes), lower case;
// empty when none is declared.
QString DeclaredCharset(const QByteArray& page);

// True for the 8-bit Western charsets a page may declare (ISO-8859-1, windows-1252).
bool IsLatin1Charset(const QString& charset);

// Encodes page text for writing in the given charset. For ISO-8859-1 and windows-1252, every
// character the charset cannot hold becomes a numeric character reference (&#NNNN;), so no text
// is lost; any other charset (or none) gives UTF-8.
QByteArray EncodePage(const QString& text, const QString& charset);

// Replaces a generated file (page, saved document) as a whole: the bytes go to a temporary file
// beside it, which then takes the file's place, so readers see the old or the new file, never a
// part. Generated files are rewritten on every update, so no flush to disk is forced (that would
// cost more than the whole update on a busy disk). False when the file could not be written;
// the old file then stays.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// Splits a text into lines at CR LF, CR or LF; a final line end adds no empty line.
QStringList SplitLines(const QString& text);

} // namespace HtmlText
