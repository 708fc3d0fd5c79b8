#pragma once

// The skin engine as the settings dialog's Skins page drives it; the skins part installs one
// with TSettingsFrm::setSkinEngine. Without one the page still stores its keys.
class ISkinEngine
{
public:
    virtual ~ISkinEngine() = default;
    // "Enable Skin Support" was clicked.
    virtual void setSkinsEnabled(bool enabled) = 0;
};
