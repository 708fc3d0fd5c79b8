/*
 * Works out the desklet's texts, font sizes, picture and window placement, window shape and
 * built-in background as plain values, so the window only applies them. TextsFor builds the three
 * texts through TemperatureText and ConditionText. ReadPlacement, WritePlacement and
 * HasSavedPlacement share the TransFrm section and store right and bottom as exclusive edges.
 * ClampToDesktop and FirstPlace then give the window's start rectangle. ShapeFromPicture keys on
 * the top-left pixel, which BuiltInBackground leaves in its outer colour.
 */
#include "tray/DeskletLogic.h"

#include "config/IniFile.h"
#include "tray/TrayText.h"
#include "weather/NOAAWeather.h"

#include <QFontMetrics>

namespace DeskletLogic {

namespace {
const QString kSection = QStringLiteral("TransFrm");
}

QString TemperatureText(const TNOAAWeather& w, bool showFeelsLike)
{
    // When FeelsLike is chosen, Temperature is never used: a missing FeelsLike gives the no-value
    // text rather than the air temperature.
    if (!w.FeelsLike.isEmpty() && showFeelsLike)
        return w.FeelsLike + TrayText::DegreeSign;
    if (w.Temperature.isEmpty() || showFeelsLike)
        return TrayText::NoValueText();
    return w.Temperature + TrayText::DegreeSign;
}

Texts TextsFor(const TNOAAWeather& w, bool showFeelsLike, const QString& noWeatherReason,
               const QString& currentCity)
{
    Texts t;
    t.temperature = TemperatureText(w, showFeelsLike);
    // A record without a city name falls back to the current city, so the city line is never left
    // empty.
    t.city = w.CityName.isEmpty() ? currentCity : w.CityName;
    // A headline of only spaces counts as no alert.
    t.alert = !w.AlertHeadline.trimmed().isEmpty();
    if (t.alert)
        t.condition = QStringLiteral("Alert: ") + w.AlertHeadline.simplified();
    else if (!TrayText::HasWeather(w))
        t.condition = QStringLiteral("No weather (") + noWeatherReason + u')';
    else
        t.condition = ConditionText(w.Conditions);
    return t;
}

QFont FittingFont(const QFont& font, const QString& text, const QSize& room, int smallest)
{
    QFont fitted = font;
    // Tries each size from the font's own pixel size down, so the first fit is the largest one.
    for (int pixels = font.pixelSize(); pixels >= smallest; --pixels) {
        fitted.setPixelSize(pixels);
        const QFontMetrics metrics(fitted);
        if (metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height())
            return fitted;
    }
    fitted.setPixelSize(smallest);
    return fitted;
}

QRect FirstPlace(const QSize& size, const QRect& workArea, const QRect& avoid)
{
    constexpr int margin = 16;
    // The corners lie 16 pixels inside the work area; right() + 1 is the exclusive edge. For a
    // 1920 x 1080 area and a 140 x 100 desklet, the top-right place starts at x = 1904 - 140 =
    // 1764, y = 16.
    const QRect inner = workArea.adjusted(margin, margin, -margin, -margin);
    const QPoint corners[] = {
        {inner.right() + 1 - size.width(), inner.top()},
        {inner.right() + 1 - size.width(), inner.bottom() + 1 - size.height()},
        {inner.left(), inner.top()},
        {inner.left(), inner.bottom() + 1 - size.height()},
    };
    for (const QPoint& corner : corners) {
        const QRect place(corner, size);
        // An invalid `avoid` (main window place unknown) accepts the first corner tried.
        if (!avoid.isValid() || !place.intersects(avoid))
            return place;
    }
    return QRect(corners[0], size);
}

QString ConditionText(const QString& conditions)
{
    // Up to 21 characters stay whole; a 22-character text becomes its first 20 plus "..", 22
    // characters in all.
    if (conditions.size() < 22)
        return conditions;
    return conditions.left(20) + QLatin1String("..");
}

QRect PictureRect(QSize pictureSize)
{
    if (pictureSize.isEmpty())
        return PicturePlace;
    // A smaller picture keeps its size; only a larger one shrinks.
    const QSize size =
        pictureSize.width() <= PicturePlace.width() && pictureSize.height() <= PicturePlace.height()
            ? pictureSize
            : pictureSize.scaled(PicturePlace.size(), Qt::KeepAspectRatio);
    QRect rect(QPoint(), size);
    rect.moveCenter(PicturePlace.center());
    return rect;
}

QColor TextOutlineColour(const QColor& text)
{
    return text.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QRegion ShapeFromPicture(const QImage& picture)
{
    if (picture.isNull())
        return QRegion();
    // RGB32 lets each scan line be read as QRgb values; alpha is masked off in every comparison.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = img.pixel(0, 0) & RGB_MASK;
    // Collect the kept runs row by row; one union per row keeps building cheap.
    QRegion shape;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRegion rowRegion;
        int x = 0;
        // Each pass skips a run of key-coloured pixels, then takes the following run of other
        // pixels as one 1-pixel-high rectangle.
        while (x < img.width()) {
            while (x < img.width() && (row[x] & RGB_MASK) == key)
                ++x;
            const int start = x;
            while (x < img.width() && (row[x] & RGB_MASK) != key)
                ++x;
            if (x > start)
                rowRegion += QRect(start, y, x - start, 1);
        }
        shape += rowRegion;
    }
    return shape;
}

Placement ReadPlacement(const IniFile& ini)
{
    const int left = ini.readInteger(kSection, QStringLiteral("Left"), DesignLeft);
    const int top = ini.readInteger(kSection, QStringLiteral("Top"), DesignTop);
    const int right = ini.readInteger(kSection, QStringLiteral("Right"), left + DesignWidth);
    const int bottom = ini.readInteger(kSection, QStringLiteral("Bottom"), top + DesignHeight);
    Placement p;
    // The saved right and bottom are exclusive, but QRect's corner form is inclusive, hence the
    // -1: Left 193 and Right 333 give a width of 140.
    p.rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // Only the exact string "1" means maximised.
    p.maximized = ini.readString(kSection, QStringLiteral("Maximized"), QStringLiteral("0")) == u'1';
    return p;
}

bool HasSavedPlacement(const IniFile& ini)
{
    return ini.valueExists(kSection, QStringLiteral("Left")) &&
           ini.valueExists(kSection, QStringLiteral("Top"));
}

void WritePlacement(IniFile& ini, const Placement& p)
{
    ini.writeInteger(kSection, QStringLiteral("Left"), p.rect.left());
    ini.writeInteger(kSection, QStringLiteral("Top"), p.rect.top());
    // Writes exclusive edges, the form ReadPlacement expects.
    ini.writeInteger(kSection, QStringLiteral("Right"), p.rect.left() + p.rect.width());
    ini.writeInteger(kSection, QStringLiteral("Bottom"), p.rect.top() + p.rect.height());
    ini.writeString(kSection, QStringLiteral("Maximized"),
                    p.maximized ? QStringLiteral("1") : QStringLiteral("0"));
}

QRect ClampToDesktop(const QRect& saved, const QRect& desktop)
{
    QRect r = saved;
    const int desktopRight = desktop.left() + desktop.width();
    const int desktopBottom = desktop.top() + desktop.height();
    // Right and bottom are pulled in first, then left and top, so a window larger than the desktop
    // ends up at the desktop's left or top edge. For a 1920-wide desktop, a 140-wide window at
    // 1850 moves to 1780.
    if (r.left() + r.width() > desktopRight)
        r.moveLeft(desktopRight - r.width());
    if (r.top() + r.height() > desktopBottom)
        r.moveTop(desktopBottom - r.height());
    // A window pushed past the left or top edge would be lost altogether.
    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    return r;
}

} // namespace DeskletLogic

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace DeskletLogic {

QImage BuiltInBackground()
{
    QImage image(DesignWidth, DesignHeight, QImage::Format_RGB32);
    // Pixel (0,0) lies outside the rounded corner and keeps this fill colour, so ShapeFromPicture
    // cuts everything of this colour away.
    image.fill(QColor(0xC4, 0xD6, 0xDC));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, DesignHeight);
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(0.5, QColor(0x80, 0x80, 0x80));
    fill.setColorAt(1.0, Qt::black);
    QPainterPath path;
    // Inset by one pixel so that the 2-pixel rim stays inside the image.
    path.addRoundedRect(QRectF(1, 1, DesignWidth - 2, DesignHeight - 2), 14, 14);
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 2));
    p.drawPath(path);
    p.end();
    return image;
}

} // namespace DeskletLogic
