#pragma once

#include "config/Options.h"
#include "config/SettingsTable.h"

#include <optional>
#include <variant>
#include <vector>

// The fields of TOptions in the record's order, each with the key it is loaded from (none for
// the fields made from other values). LoadOptions fills them, a new record takes their defaults
// and `nimbora-cli options` prints them by these names, so a field and its key are paired once.
struct OptionField
{
    using Member = std::variant<bool TOptions::*, int TOptions::*, QString TOptions::*, TColor TOptions::*,
                                QStringList TOptions::*>;
    const char* name;
    std::optional<Setting> key;
    Member member;
};
const std::vector<OptionField>& OptionFields();

// The loaded settings beside the record (Options.h), in the order they are printed.
struct SettingGlobal
{
    const char* name;
    Setting key;
    std::variant<bool*, QString*> target;
};
const std::vector<SettingGlobal>& LoadedSettingGlobals();
