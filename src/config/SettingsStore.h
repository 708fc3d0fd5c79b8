#pragma once

#include "config/SettingsTable.h"

#include <map>
#include <QObject>
#include <QString>
#include <QVariant>

class IOptionsView;

// The settings after start-up: the reload that follows the settings dialog and the news of it.
// Parts that hold or show a setting connect to `changed` (a key whose value the reload made
// different from the one remembered when the dialog opened) or to `reloaded` (after every
// reload, for what the dialog may have shown at once and Close takes back), instead of being
// called one by one by whoever ran the dialog.
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    static SettingsStore& Instance();

    // Takes note of every key's value: the record's or the global's for a key held in memory,
    // the file's for a key read at the moment of use. Before the dialog changes anything.
    void remember();
    // LoadOptions, then `changed` for each key whose value differs from the one remembered (in
    // the table's order; every key when nothing was remembered), then `reloaded`.
    void reload(IOptionsView* view, const QString& cityName);

signals:
    void changed(Setting key);
    void reloaded();

private:
    static std::map<Setting, QVariant> Current();

    std::map<Setting, QVariant> m_remembered;
};
