#pragma once

#include <QString>

// The installed data files (page templates, pictures, icon packs, sounds) and their copy in the
// data folder. The data folder is seeded from the installed copy at start; files the user
// already has are never overwritten, so edited templates and replaced sounds stay.
namespace InstalledData {

// The installed data folder: "data/" beside the executable (or one level up, as in a build
// tree), else the source tree's data folder of this build. Ends with "/"; empty when none exists.
QString Folder();

// Copies every installed file that is missing from the data folder. Returns the number of files
// copied, or -1 when the installed data could not be found.
int SeedDataFolder();

} // namespace InstalledData
