#pragma once

#include <QString>

// Installed data (templates, pictures, icon packs, sounds, skins, maps.xml) are copied into the
// data folder at start. A file the user already has is never overwritten, so edited templates
// and sounds survive; files added by a newer installation appear.
namespace DataSeeder {

// The installed data folder: data/ of InstallFolder() (share/nimbora/data of an installation), or
// beside the programs' parent folder (a build tree), else the source tree's data folder. Ends
// with "/"; empty when none exists.
QString InstalledDataFolder();
// Copies every file below `source` that is missing below `target` (folders are created; links
// are not followed). Returns the number of files copied, or -1 when `source` does not exist.
int Seed(const QString& source, const QString& target);

} // namespace DataSeeder
