#pragma once

#include "platform/SystemFacts.h"

#include <functional>
#include <QMap>

// The facts from this system's own sources: os-release, /proc, the XDG folders, xdg-settings,
// the running processes and the environment. The graphics version needs a window system; the
// window library supplies it with setGraphicsQuery.
class LinuxSystemFacts : public ISystemFacts
{
public:
    SystemFacts Collect() override;
    void setGraphicsQuery(std::function<QString()> query) { m_graphics = std::move(query); }

    // The KEY=value lines of an os-release file, quotes and escapes removed.
    static QMap<QString, QString> ParseOsRelease(const QString& text);
    struct Cpu
    {
        QString vendor;
        QString model;
    };
    // The first processor of a /proc/cpuinfo text (x86 and ARM spellings).
    static Cpu ParseCpuInfo(const QString& text);
    // The first known screen saver or idle daemon among process names, "None" when none is.
    static QString ScreenSaverAmong(const QStringList& processNames);

private:
    std::function<QString()> m_graphics;
};
