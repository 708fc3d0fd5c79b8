#pragma once

#include <array>
#include <QString>

// The skins stored with the program: numbered 0-24, listed in the "Load Stored Skin" menu with
// these captions; the number is what Skins/LastSkin keeps. Their files are installed data
// (data/skins/*.skn).
struct StoredSkin
{
    int number;
    const char* caption;
    const char* fileName;
};

namespace StoredSkins {

constexpr int Count = 25;
constexpr int DefaultNumber = 13; // "Plex"

const std::array<StoredSkin, Count>& All();
// The menu caption of a stored skin, empty for a number outside 0-24.
QString Caption(int number);
// The installed file of a stored skin: the installed data's skins/ folder, else the data
// folder's copy. Empty for a number outside 0-24.
QString FilePath(int number);
// The folder the file dialog opens by default: the data folder's skins/ folder.
QString UserFolder();

} // namespace StoredSkins
