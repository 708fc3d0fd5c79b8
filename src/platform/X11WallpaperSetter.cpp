/*
 * Sets X11 wallpapers by running feh or xwallpaper through the ICommandRunner, or hands the job to
 * the injected root painter when neither tool is found. The tool is fixed at construction in the
 * order feh, xwallpaper, root window, and set(), name() and current() all branch on it. Only with
 * feh can the current picture be read: current() reads .fehbg under m_home, and FehbgPicture()
 * parses it with a small shell-word splitter.
 */
#include "platform/X11WallpaperSetter.h"

#include <QFile>

namespace {

const QString kFeh = QStringLiteral("feh");
const QString kXwallpaper = QStringLiteral("xwallpaper");

QString fehOption(WallpaperPlacement placement)
{
    return ForPlacement<QString>(placement, QStringLiteral("--bg-scale"), QStringLiteral("--bg-tile"),
                                 QStringLiteral("--bg-center"), QStringLiteral("--bg-fill"));
}

QString xwallpaperOption(WallpaperPlacement placement)
{
    return ForPlacement<QString>(placement, QStringLiteral("--stretch"), QStringLiteral("--tile"),
                                 QStringLiteral("--center"), QStringLiteral("--zoom"));
}

// Splits one line of a POSIX shell command into words: blanks separate, single quotes keep
// everything, double quotes and backslashes as the shell treats them.
QStringList shellWords(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\'') {
            // An unclosed quote takes the rest of the line; i is set onto the closing quote so
            // that the loop's ++i steps past it.
            const qsizetype end = line.indexOf(u'\'', i + 1);
            word += line.mid(i + 1, (end < 0 ? line.size() : end) - i - 1);
            i = end < 0 ? line.size() : end;
            inWord = true;
        } else if (c == u'"') {
            // Inside double quotes a backslash is dropped and the next character kept as it is, so
            // \" does not end the quote; the loop's ++i then skips the closing quote.
            for (++i; i < line.size() && line.at(i) != u'"'; ++i) {
                if (line.at(i) == u'\\' && i + 1 < line.size())
                    ++i;
                word += line.at(i);
            }
            inWord = true;
        } else if (c == u'\\' && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            // Quotes set inWord, so '' yields an empty word rather than nothing.
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

} // namespace

X11WallpaperSetter::X11WallpaperSetter(ICommandRunner& runner, QString home, RootPainter rootPainter)
    : m_runner(runner), m_home(std::move(home)), m_rootPainter(std::move(rootPainter))
{
    m_tool = m_runner.has(kFeh) ? Tool::Feh : m_runner.has(kXwallpaper) ? Tool::Xwallpaper : Tool::RootWindow;
}

QString X11WallpaperSetter::name() const
{
    switch (m_tool) {
    case Tool::Feh:
        return QStringLiteral("X11 (feh)");
    case Tool::Xwallpaper:
        return QStringLiteral("X11 (xwallpaper)");
    case Tool::RootWindow:
        break;
    }
    return QStringLiteral("X11 (root window)");
}

bool X11WallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    if (m_tool == Tool::RootWindow) {
        if (m_rootPainter)
            return m_rootPainter(file, placement, error);
        if (error)
            *error = QStringLiteral("Neither feh nor xwallpaper is installed.");
        return false;
    }
    const bool feh = m_tool == Tool::Feh;
    const CommandResult result = feh ? m_runner.run(kFeh, {fehOption(placement), file})
                                     : m_runner.run(kXwallpaper, {xwallpaperOption(placement), file});
    if (!result.succeeded() && error)
        *error = (feh ? kFeh : kXwallpaper) + QStringLiteral(" failed: ") + result.error;
    return result.succeeded();
}

QString X11WallpaperSetter::current()
{
    if (m_tool != Tool::Feh)
        return {};
    QFile script(m_home + QStringLiteral("/.fehbg"));
    if (!script.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read; a longer script is parsed from that prefix only.
    return FehbgPicture(QString::fromUtf8(script.read(64 * 1024)));
}

QString X11WallpaperSetter::FehbgPicture(const QString& script)
{
    const QStringList lines = script.split(u'\n');
    for (const QString& line : lines) {
        const QStringList words = shellWords(line);
        // Example: feh --no-fehbg --bg-fill '/home/u/My Photo.jpg' splits into four words. The
        // first ends with "feh" and the last is no option, so /home/u/My Photo.jpg is returned. A
        // first word such as /usr/bin/feh also matches by its ending, and the first matching line
        // wins.
        if (words.size() >= 2 && words.first().endsWith(kFeh) && !words.last().startsWith(u'-'))
            return words.last();
    }
    return {};
}
