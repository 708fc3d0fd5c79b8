#pragma once

#include "skins/SkinFile.h"

#include <QString>

// The skin engine as the skin choice drives it: it holds one loaded skin and draws the windows
// with it while skinning is on. The windows' engine (SkinEngine) implements it; tests record.
class ISkinDisplay
{
public:
    virtual ~ISkinDisplay() = default;
    // Makes `skin` the loaded skin and, while skinning is on, draws the windows with it. False
    // (with the reason in `error`) when the skin cannot be used; the loaded skin and the
    // windows then stay as they were.
    virtual bool loadSkin(const SkinDescription& skin, QString* error) = 0;
    // Skinning on or off; off gives every window the platform's own look back.
    virtual void setSkinning(bool on) = 0;
    virtual bool skinning() const = 0;
    // The loaded skin's name, empty when none is loaded.
    virtual QString skinName() const = 0;
};
