/*
 * Turns the reload after the settings dialog into per-key signals by comparing two snapshots from
 * Current(): one taken by remember() before the dialog, one taken after LoadOptions. A snapshot
 * starts from the file, then the record's and the globals' values replace the file's for their
 * keys.
 */
#include "config/SettingsStore.h"

#include "config/IniFile.h"
#include "config/OptionFields.h"
#include "config/Options.h"
#include "config/Settings.h"

#include <variant>

SettingsStore& SettingsStore::Instance()
{
    static SettingsStore store;
    return store;
}

std::map<Setting, QVariant> SettingsStore::Current()
{
    std::map<Setting, QVariant> values;
    const IniFile ini(Settings::FilePath());
    for (const SettingDescriptor& d : SettingsTable::All())
        values[d.key] = SettingsTable::Read(ini, d.key);
    // What is held in memory is what the program acts on, whatever the file says.
    for (const OptionField& f : OptionFields()) {
        if (f.key)
            std::visit([&](auto member) { values[*f.key] = QVariant::fromValue(Options.*member); }, f.member);
    }
    for (const SettingGlobal& g : LoadedSettingGlobals())
        std::visit([&](auto target) { values[g.key] = QVariant::fromValue(*target); }, g.target);
    return values;
}

void SettingsStore::remember()
{
    m_remembered = Current();
}

void SettingsStore::reload(IOptionsView* view, const QString& cityName)
{
    LoadOptions(view, cityName);
    const std::map<Setting, QVariant> now = Current();
    for (const SettingDescriptor& d : SettingsTable::All()) {
        const auto before = m_remembered.find(d.key);
        // A key missing from the snapshot, as when remember() never ran, counts as changed.
        if (before == m_remembered.end() || before->second != now.at(d.key))
            emit changed(d.key);
    }
    m_remembered = now;
    emit reloaded();
}
