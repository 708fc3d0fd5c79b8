#pragma once

#include <QColor>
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

// FeelsLike (with "°") when chosen and known; "n/a" when the chosen value is missing.
QString TemperatureText(const TNOAAWeather& weather, bool showFeelsLike);
// Conditions up to 21 characters whole; longer ones cut to 20 plus "..".
QString ConditionText(const QString& conditions);

// The designed place of the condition picture.
inline constexpr QRect PicturePlace{10, 12, 64, 64};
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
