#pragma once

#include <QString>
#include <QStringList>

// The windows that show the city list and ask for it. The main window, the tray menu and the
// settings dialog implement the boxes and bind them to CityListModel's signals (bindMainBox,
// bindTrayMenu, bindSettingsBoxes); tests implement them with plain lists.

// A box of city names. The main window's box shows the names sorted (the city list hands them
// over already sorted); the settings dialog's box shows them in record order.
class ICityBox
{
public:
    virtual ~ICityBox() = default;
    // Replaces every entry.
    virtual void setCityItems(const QStringList& names) = 0;
    // Selects an entry; a position outside the entries selects nothing.
    virtual void selectCity(int position) = 0;
    // The selected position, or -1.
    virtual int selectedCity() const = 0;
    virtual QString selectedCityText() const = 0;
    virtual void removeCity(int position) = 0;
};

// The settings dialog's city box plus what the dialog keeps beside it.
class ISettingsCityBoxes : public ICityBox
{
public:
    // The alert-city box gets the same entries as the city box.
    virtual void setAlertCityItems(const QStringList& names) = 0;
    // Remembers that a city was deleted while the dialog was open.
    virtual void setCityDeleted() = 0;
};

// The tray menu's "Select City" sub-menu. Each entry carries its main-box position plus 1 as tag.
class ITrayCityMenu
{
public:
    virtual ~ITrayCityMenu() = default;
    virtual int cityEntryCount() const = 0;
    virtual void clearCityEntries() = 0;
    virtual void addCityEntry(const QString& caption, int tag) = 0;
};

// Messages and the modal location search window.
class ICityListPrompts
{
public:
    virtual ~ICityListPrompts() = default;
    virtual void closeLoadingWindow() = 0;
    // An information message with an OK button.
    virtual void showInformation(const QString& text) = 0;
    // An information message with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // Runs the location search window modally; true when it closed with its OK result.
    // The outcome is in LocationSearchResult.
    virtual bool runLocationSearch() = 0;
};
