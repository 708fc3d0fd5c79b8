#pragma once

#include "tray/TrayIconRenderer.h"

class IniFile;
class TrayIcons;

// The temperature icon's appearance keys of section TrayIcon.
namespace IconSettings {

// The style the keys describe; each missing or unreadable key keeps the value of `current`.
TrayIconStyle Read(const IniFile& settings, const TrayIconStyle& current);
// Writes the font (with the text colour), whether that colour is automatic (AutoTextColor) and
// the background and border colours of `style`, the keys the settings dialog saves from the live
// icon; Read gives them back. An automatic colour is stored as automatic, never as the colour the
// icon happened to hold. Files without AutoTextColor count a white (or default) font colour as
// automatic: earlier versions saved the icon's built-in white there, never a colour of the user's.
void Write(IniFile& settings, const TrayIconStyle& style);

} // namespace IconSettings

// Applies the TrayIcon appearance keys of settings.ini to the temperature icon, and loads its
// transparent base icon.
void LoadIconSettings(TrayIcons& icons);
