#pragma once

#include <QString>

// The four page colours that belong to the active skin: the conditions and no-alerts templates
// use all four, the forecast page the first three.
struct PageColours
{
    QString LocationBack;  // {[clrloc_back]}
    QString CellBack;      // {[clrtd_back]}
    QString FooterBack;    // {[clrfoot_back]}
    QString BigTempColour; // {[clrbigtemp]}

    bool operator==(const PageColours&) const = default;
};

// The colour set for a skin name (compared in upper case); any unknown name, and skins switched
// off, give the default set.
PageColours SkinColoursFor(const QString& skinName, bool skinsEnabled);

// The colour set for the current skin state: the name the skin engine reported through
// SetActiveSkinName and Options.SkinsEnabled.
PageColours SkinColours();

// The skin engine reports the loaded skin's own name (SkinName of its TitlebarSkin section)
// here whenever a skin is applied.
void SetActiveSkinName(const QString& name);
QString ActiveSkinName();
