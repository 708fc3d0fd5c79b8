#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

class IniFile;
struct TNOAAWeather;

// What the desklet shows and where it sits, without the window.
namespace DeskletLogic {

// Design place and size of the desklet.
inline constexpr int DesignLeft = 193;
inline constexpr int DesignTop = 108;
inline constexpr int DesignWidth = 140;
inline constexpr int DesignHeight = 100;

// FeelsLike (with "°") when chosen and known; the tray's no-value text when the chosen value is
// missing.
QString TemperatureText(const TNOAAWeather& weather, bool showFeelsLike);
// Conditions up to 21 characters whole; longer ones cut to 20 plus "..".
QString ConditionText(const QString& conditions);

// What the desklet's three texts say, and whether it shows an alert in force.
struct Texts
{
    QString temperature;
    QString condition;
    QString city;
    bool alert = false;
};
// The record's texts; an alert in force takes the condition line ("Alert: " and its headline);
// without weather the line says why (`noWeatherReason`, e.g. "offline") and the city is
// `currentCity`, so the desklet never shows empty fields.
Texts TextsFor(const TNOAAWeather& weather, bool showFeelsLike, const QString& noWeatherReason,
               const QString& currentCity);

// The layout of the 140 x 100 window: the picture at the top left, the temperature beside it, the
// condition and the city below; no place overlaps another and all lie inside the rounded
// rectangle. In logical pixels, so a 2x screen keeps it.
inline constexpr QRect PicturePlace{8, 6, 54, 54};
inline constexpr QRect TemperaturePlace{64, 6, 70, 54};
inline constexpr QRect ConditionPlace{6, 61, 128, 17};
inline constexpr QRect CityPlace{10, 79, 120, 15};

// `font` at the largest pixel size from its own down to `smallest` at which `text` fits `room`
// (a font the desktop lacks is replaced by a wider one); the smallest size when none does.
QFont FittingFont(const QFont& font, const QString& text, const QSize& room, int smallest);

// The place of a first start (no saved place): the first corner of the work area, from the top
// right, that leaves `avoid` (the main window) uncovered; the top right when none does.
QRect FirstPlace(const QSize& size, const QRect& workArea, const QRect& avoid);
// Where a picture of `pictureSize` is drawn, centred on PicturePlace: a larger picture is scaled
// down into it keeping its aspect (so it cannot cover the texts), a smaller one keeps its size.
QRect PictureRect(QSize pictureSize);

// The outline drawn around the texts so that they stay readable on every part of the gradient:
// white around dark text, black around light text.
QColor TextOutlineColour(const QColor& text);

// The window shape: the whole picture minus every run of pixels that have the colour of the
// top-left pixel.
QRegion ShapeFromPicture(const QImage& picture);

// The saved placement of desklet1.ini.
struct Placement
{
    QRect rect; // left, top, right and bottom edges as saved (right and bottom exclusive)
    bool maximized = false;
};

// Reads section TransFrm; each missing key takes the design value.
Placement ReadPlacement(const IniFile& ini);
// True when desklet1.ini holds a saved place.
bool HasSavedPlacement(const IniFile& ini);
void WritePlacement(IniFile& ini, const Placement& placement);

// The saved rectangle pulled back inside the desktop: a right or bottom edge beyond the desktop
// moves the window left or up until that edge meets the desktop's edge (never past its left/top).
QRect ClampToDesktop(const QRect& saved, const QRect& desktop);

} // namespace DeskletLogic

namespace DeskletLogic {
// The built-in background: a rounded rectangle with a light grey rim and a white-to-black
// vertical gradient, on the colour C4D6DC outside it.
QImage BuiltInBackground();
} // namespace DeskletLogic
