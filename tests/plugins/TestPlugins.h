#pragma once

#include "plugins/PluginLoaderEvents.h"

#include <ostream>
#include <QLibrary>
#include <QList>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A plug-in built for the tests, by file name without the extension ("a_recorder").
inline QString TestPlugin(const QString& file)
{
    return QStringLiteral(NIMBORA_TEST_PLUGINS_DIR "/") + file + QStringLiteral(".MAX");
}

// Everything the loader tells its window, as lines in order.
class RecordingEvents : public IPluginLoaderEvents
{
public:
    bool refuseUnload = false;
    QStringList calls;
    QStringList logged; // "Name: text" of the plug-ins' own log lines
    QList<PluginMenuAction> actions;

    bool beforeUnload(TmxPluginType type, int index) override
    {
        calls << QStringLiteral("before %1 %2").arg(typeName(type)).arg(index);
        return !refuseUnload;
    }
    void removePluginMenuEntries() override
    {
        calls << QStringLiteral("remove entries");
        actions.clear();
    }
    void afterUnload(TmxPluginType type, int index) override
    {
        calls << QStringLiteral("after %1 %2").arg(typeName(type)).arg(index);
    }
    void newAction(const PluginMenuAction& action) override
    {
        calls << QStringLiteral("action ") + action.caption;
        actions << action;
    }
    void loadError(const QString& fileName, TmxPluginLoadResult result) override
    {
        calls << QStringLiteral("error %1 %2").arg(fileName, LoadResultName(result));
    }
    void pluginLog(const QString& pluginName, const QString& text) override
    {
        logged << pluginName + QStringLiteral(": ") + text;
    }

private:
    static QString typeName(TmxPluginType type)
    {
        return type == TmxPluginType::ptSmall ? QStringLiteral("small") : QStringLiteral("normal");
    }
};

// The set-up functions a recorder plug-in exports, reached through a handle of our own on the
// same library (the loader's copy is the same in memory).
class RecorderControl
{
public:
    explicit RecorderControl(const QString& file) : m_library(TestPlugin(file)) { m_library.load(); }
    // Never unloaded here: the loader decides when the library goes.

    void configure(int active, const char* handles, const char* enabled)
    {
        using Fn = void (*)(int, const char*, const char*);
        if (auto fn = reinterpret_cast<Fn>(m_library.resolve("recorder_configure")))
            fn(active, handles, enabled);
    }
    void setCanUnload(bool yes)
    {
        using Fn = void (*)(int);
        if (auto fn = reinterpret_cast<Fn>(m_library.resolve("recorder_set_can_unload")))
            fn(yes ? 1 : 0);
    }

private:
    QLibrary m_library;
};
