#pragma once

#include <QString>

// The colours of the weather pages that belong to the active skin. The first four are the
// pages' long-standing placeholders; the others let a dark skin give the pages a dark body
// with light text, so every text and link of a page reads at the WCAG AA contrast.
struct PageColours
{
    QString LocationBack;  // {[clrloc_back]}
    QString CellBack;      // {[clrtd_back]}
    QString FooterBack;    // {[clrfoot_back]}
    QString BigTempColour; // {[clrbigtemp]}
    QString LocationText;  // {[clrloc_text]}: the header's text, on LocationBack
    QString BodyBack;      // {[clrbody_back]}
    QString BodyText;      // {[clrtext]}: on BodyBack and CellBack
    QString MutedText;     // {[clrmuted]}: labels and notes, on BodyBack and CellBack
    QString FooterText;    // {[clrfoot_text]}: on FooterBack
    QString LinkColour;    // {[clrlink]}: on BodyBack, CellBack and FooterBack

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
