// Draws Nimbora's installed artwork: the "noaa" condition icon pack (every icon name the weather
// service links, day and night, with probability variants), the page pictures and the sounds.
// Run through scripts/make-artwork.sh; the output is committed under data/.
//
// Everything is drawn from simple shapes so the pack stays consistent and can be regenerated.
#include "GifEncoder.h"

#include <cstdio>
#include <functional>
#include <map>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <random>
#include <set>

namespace {

// Root folder for every file written. main sets it from argv[1] before any writer runs, and save,
// saveGif and saveWav all put it in front of their relative paths.
QString g_out;

// ---------------------------------------------------------------------------------------------
// Scene description of one condition icon.

enum class Sky
{
    // Cloud cover from none to full. drawCover draws no cloud for Clear, one for Few and
    // Scattered, two for Broken and three for Overcast.
    Clear,
    Few,
    Scattered,
    Broken,
    Overcast
};
// Kind of precipitation. drawFall turns each kind into drops, flakes or pellets, and each two-part
// kind alternates its two symbols from column to column.
enum class Fall
{
    None,
    Rain,
    LightRain,
    Showers,
    Snow,
    RainSnow,
    FreezingRain,
    RainFreezing,
    FreezingSnow,
    IcePellets,
    RainIce,
    SnowIce
};

// Every flag starts off. dayScenes sets a few of them per icon name. In drawScene, hurricane and
// tropical take precedence over hot, hot over cold, and cold over the cloud picture. The fog,
// haze, smoke, dust, wind, blizzard and badge overlays are then drawn on top of any of these.
struct Scene
{
    bool night = false;
    Sky sky = Sky::Clear;
    Fall fall = Fall::None;
    bool thunder = false;
    bool severe = false;
    bool wind = false;
    bool fog = false;
    bool haze = false;
    bool smoke = false;
    bool dust = false;
    bool hot = false;
    bool cold = false;
    bool funnel = false;
    bool hurricane = false;
    bool tropical = false;
    bool blizzard = false;
    bool isolated = false; // "hi_" icons: a few cells in otherwise fair weather
    QString badge;         // short word in the corner (watch/warn)
    // When set, drawScene paints only a grey sky and "N/A" and ignores every other flag.
    bool unknown = false;
};

// Cloud fills. Thunder scenes swap in a darker top and bottom, which drawCover chooses.
const QColor kCloudLight(250, 251, 253);
const QColor kCloudGrey(196, 203, 214);
const QColor kCloudDark(104, 114, 132);

// The base gradient is chosen in order unknown, night, stormy (thunder, overcast or any fall),
// clear. Later setColorAt calls on the same stops replace earlier ones, so of dust, smoke, hot and
// cold the last one set wins. A scene with both dust and smoke therefore shows smoke colours. A
// cold scene at night gets its own dark palette.
void drawSky(QPainter& p, const Scene& s, int size)
{
    QLinearGradient g(0, 0, 0, size);
    if (s.unknown) {
        g.setColorAt(0, QColor(176, 184, 196));
        g.setColorAt(1, QColor(214, 219, 226));
    } else if (s.night) {
        g.setColorAt(0, QColor(16, 27, 58));
        g.setColorAt(1, QColor(48, 72, 120));
    } else if (s.thunder || s.sky == Sky::Overcast || s.fall != Fall::None) {
        g.setColorAt(0, QColor(112, 138, 170));
        g.setColorAt(1, QColor(168, 190, 214));
    } else {
        g.setColorAt(0, QColor(41, 128, 214));
        g.setColorAt(1, QColor(137, 200, 246));
    }
    if (s.dust) {
        g.setColorAt(0, QColor(196, 160, 104));
        g.setColorAt(1, QColor(230, 204, 150));
    }
    if (s.smoke) {
        g.setColorAt(0, QColor(150, 130, 118));
        g.setColorAt(1, QColor(206, 190, 176));
    }
    if (s.hot) {
        g.setColorAt(0, QColor(242, 120, 48));
        g.setColorAt(1, QColor(252, 206, 92));
    }
    if (s.cold) {
        g.setColorAt(0, s.night ? QColor(20, 40, 80) : QColor(120, 170, 220));
        g.setColorAt(1, s.night ? QColor(70, 110, 160) : QColor(214, 236, 252));
    }
    // This fills the full square. roundedIcon's clip path trims the corners.
    p.fillRect(QRectF(0, 0, size, size), g);
    if (s.night && !s.unknown) {
        // A few stars, placed the same on every night icon.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        // Star centres are fractions of the side. At 86 px the first star sits at about (10.3,
        // 12.0) with a radius of about 1 px.
        const QPointF stars[] = {{0.12, 0.14}, {0.30, 0.08}, {0.52, 0.18},
                                 {0.86, 0.10}, {0.08, 0.42}, {0.70, 0.30}};
        for (const QPointF& st : stars)
            p.drawEllipse(QPointF(st.x() * size, st.y() * size), size * 0.012, size * 0.012);
    }
}

// Eight rays at 45 degree steps run from 1.35r to 1.75r out from the centre. Alpha below 1 fades
// the whole sun for haze. save/restore keeps the opacity and pen from carrying over to later
// drawing.
void drawSun(QPainter& p, QPointF c, qreal r, qreal alpha = 1.0)
{
    p.save();
    p.setOpacity(alpha);
    QPen ray(QColor(255, 206, 60), r * 0.22, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ray);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * r * 1.35, c + QPointF(qCos(a), qSin(a)) * r * 1.75);
    }
    // The gradient centre is moved up and to the left with a radius of 1.3r, so the light part
    // sits toward the top-left of the disc.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0, QColor(255, 246, 170));
    g.setColorAt(1, QColor(255, 178, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

// A crescent is made by cutting from the disc a 0.92r disc moved right and up. This leaves the pen
// off and the brush set, so later drawing sets its own.
void drawMoon(QPainter& p, QPointF c, qreal r)
{
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(r * 0.55, -r * 0.35), r * 0.92, r * 0.92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 238, 196));
    p.drawPath(disc.subtracted(bite));
}

// The body is 0.36w tall with fully rounded ends. For w=40 it is 14.4 high with a corner radius of
// 7.2. The right puff is centred 15.1 above the base with radius 10.8, so the cloud reaches about
// 0.65w above the base.
QPainterPath cloudPath(QPointF base, qreal w)
{
    // A flat-bottomed cloud of three puffs, `base` is the bottom-left corner.
    const qreal h = w * 0.36;
    QPainterPath body;
    body.addRoundedRect(QRectF(base.x(), base.y() - h, w, h), h / 2, h / 2);
    QPainterPath left;
    left.addEllipse(QPointF(base.x() + w * 0.33, base.y() - h * 0.95), w * 0.22, w * 0.22);
    QPainterPath right;
    right.addEllipse(QPointF(base.x() + w * 0.62, base.y() - h * 1.05), w * 0.27, w * 0.27);
    return body.united(left).united(right);
}

void drawCloud(QPainter& p, QPointF base, qreal w, QColor top, QColor bottom)
{
    const QPainterPath path = cloudPath(base, w);
    // The gradient spans 0.7w above the base, which covers the tallest puff (about 0.65w), so the
    // top colour lands on the puffs.
    QLinearGradient g(0, base.y() - w * 0.7, 0, base.y());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // A thin translucent dark outline, 2% of the width, keeps light clouds visible against a pale
    // sky.
    p.setPen(QPen(QColor(0, 0, 0, 40), w * 0.02));
    p.setBrush(g);
    p.drawPath(path);
}

// The sun or moon sits upper left, centred at (0.34n, 0.32n) with radius 0.15n. It is hidden under
// overcast, and under broken cover while precipitating unless the scene is isolated. So shra
// (broken, showers) has no sun, while hi_shwrs (scattered) keeps it. Hot and cold scenes get no
// sun or moon here.
void drawCover(QPainter& p, const Scene& s, int n, bool precipitating)
{
    const QPointF lamp(n * 0.34, n * 0.32);
    const qreal r = n * 0.15;
    const bool lampVisible =
        s.sky != Sky::Overcast && !(precipitating && !s.isolated && s.sky == Sky::Broken);
    if (lampVisible && !s.hot && !s.cold) {
        if (s.night)
            drawMoon(p, lamp, r);
        else
            drawSun(p, lamp, r, s.haze ? 0.55 : 1.0);
    }
    const QColor top = s.thunder ? QColor(150, 158, 176) : kCloudLight;
    const QColor bottom = s.thunder ? kCloudDark : kCloudGrey;
    switch (s.sky) {
    case Sky::Clear:
        break;
    case Sky::Few:
        drawCloud(p, QPointF(n * 0.46, n * 0.62), n * 0.40, top, bottom);
        break;
    case Sky::Scattered:
        drawCloud(p, QPointF(n * 0.36, n * 0.66), n * 0.54, top, bottom);
        break;
    case Sky::Broken:
        // The smaller, slightly darker back cloud is drawn first so the large front cloud overlaps
        // it.
        drawCloud(p, QPointF(n * 0.52, n * 0.44), n * 0.36, top.darker(104), bottom.darker(104));
        drawCloud(p, QPointF(n * 0.16, n * 0.68), n * 0.66, top, bottom);
        break;
    case Sky::Overcast:
        // The two back clouds use the bottom grey as their top and darken toward the base. The
        // front cloud goes last with the normal colours, giving depth.
        drawCloud(p, QPointF(n * 0.04, n * 0.46), n * 0.56, bottom, bottom.darker(110));
        drawCloud(p, QPointF(n * 0.40, n * 0.42), n * 0.54, bottom, bottom.darker(112));
        drawCloud(p, QPointF(n * 0.12, n * 0.70), n * 0.76, top, bottom);
        break;
    }
}

// A stroke slanted down and to the left, len long and 0.32·len wide, with round caps that give it
// a drop shape.
void drawDrop(QPainter& p, QPointF at, qreal len, QColor colour)
{
    p.setPen(QPen(colour, len * 0.32, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at, at + QPointF(-len * 0.35, len));
}

// Three lines through the centre at 90, 150 and 210 degrees make six arms spaced 60 degrees apart.
void drawFlake(QPainter& p, QPointF c, qreal r)
{
    p.setPen(QPen(Qt::white, r * 0.28, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal a = i * M_PI / 3 + M_PI / 2;
        const QPointF d(qCos(a) * r, qSin(a) * r);
        p.drawLine(c - d, c + d);
    }
}

void drawPellet(QPainter& p, QPointF c, qreal r)
{
    p.setPen(QPen(QColor(120, 170, 220), r * 0.4));
    p.setBrush(QColor(230, 244, 255));
    p.drawEllipse(c, r, r);
}

// Columns sit at fixed fractions of the width, and odd columns are 0.08n lower. At n=86 the drop
// length is about 9.5, the first row is at y≈63.6 and column 1 is at (34.4, 70.5). alt marks the
// odd columns, so the mixed kinds alternate.
void drawFall(QPainter& p, Fall fall, int n, bool isolated)
{
    const QColor rain(38, 110, 214);
    const QColor ice(150, 220, 255);
    const qreal len = n * 0.11;
    const qreal y0 = n * 0.74;
    // Up to five columns of falling things; each kind picks what to draw in each column.
    const qreal xs[] = {0.26, 0.40, 0.54, 0.68, 0.82};
    // Isolated scenes start at column 2, so only the three right-hand columns get precipitation
    // and the left stays fair.
    const int first = isolated ? 2 : 0;
    for (int i = first; i < 5; ++i) {
        const QPointF at(n * xs[i], y0 + (i % 2) * n * 0.08);
        const bool alt = i % 2 == 1;
        switch (fall) {
        // None leaves on the first pass, so nothing is drawn.
        case Fall::None:
            return;
        case Fall::Rain:
        case Fall::Showers:
            drawDrop(p, at, len, rain);
            break;
        // Light rain uses only the even columns (0, 2, 4) with shorter drops, which leaves two
        // columns empty. When isolated, only columns 2 and 4 remain.
        case Fall::LightRain:
            if (!alt)
                drawDrop(p, at, len * 0.8, rain);
            break;
        case Fall::Snow:
            // Flakes and pellets are shifted down by 0.4·len so they sit in the middle of the
            // height a drop would cover.
            drawFlake(p, at + QPointF(0, len * 0.4), n * 0.05);
            break;
        case Fall::RainSnow:
            alt ? drawFlake(p, at + QPointF(0, len * 0.4), n * 0.05) : drawDrop(p, at, len, rain);
            break;
        case Fall::FreezingRain:
            drawDrop(p, at, len, ice);
            break;
        case Fall::RainFreezing:
            drawDrop(p, at, len, alt ? ice : rain);
            break;
        case Fall::FreezingSnow:
            alt ? drawFlake(p, at + QPointF(0, len * 0.4), n * 0.05) : drawDrop(p, at, len, ice);
            break;
        case Fall::IcePellets:
            drawPellet(p, at + QPointF(0, len * 0.4), n * 0.028);
            break;
        case Fall::RainIce:
            alt ? drawPellet(p, at + QPointF(0, len * 0.4), n * 0.028) : drawDrop(p, at, len, rain);
            break;
        case Fall::SnowIce:
            alt ? drawPellet(p, at + QPointF(0, len * 0.4), n * 0.028)
                : drawFlake(p, at + QPointF(0, len * 0.4), n * 0.05);
            break;
        }
    }
}

// A fixed zigzag from 0.58n down to 0.96n, below the cloud base. Severe storms use an orange-red
// fill in place of yellow.
void drawBolt(QPainter& p, int n, bool severe)
{
    QPainterPath bolt;
    bolt.moveTo(n * 0.52, n * 0.58);
    bolt.lineTo(n * 0.42, n * 0.78);
    bolt.lineTo(n * 0.51, n * 0.78);
    bolt.lineTo(n * 0.44, n * 0.96);
    bolt.lineTo(n * 0.64, n * 0.72);
    bolt.lineTo(n * 0.54, n * 0.72);
    bolt.lineTo(n * 0.62, n * 0.58);
    bolt.closeSubpath();
    p.setPen(QPen(QColor(120, 80, 0), n * 0.012));
    p.setBrush(severe ? QColor(255, 90, 40) : QColor(255, 216, 40));
    p.drawPath(bolt);
}

// Three streaks at 0.74n, 0.82n and 0.90n. Their starts alternate between 0.10n and 0.20n, and
// their ends shorten from 0.70n by 0.08n per streak. Each ends with a 200 degree curl. The brush
// is cleared so the curl is stroked and not filled.
void drawWind(QPainter& p, int n)
{
    p.setPen(QPen(QColor(255, 255, 255, 230), n * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal y = n * (0.74 + i * 0.08);
        const qreal x1 = n * (0.10 + (i % 2) * 0.10);
        const qreal x2 = n * (0.70 - i * 0.08);
        QPainterPath streak;
        streak.moveTo(x1, y);
        streak.lineTo(x2, y);
        streak.arcTo(QRectF(x2 - n * 0.04, y - n * 0.08, n * 0.08, n * 0.08), -90, 200);
        p.drawPath(streak);
    }
}

// Four bands from 0.56n down to about 0.89n. Odd bands are inset 0.08n at both ends. The colour's
// alpha decides how much of the scene shows through.
void drawFogBands(QPainter& p, int n, QColor colour)
{
    p.setPen(QPen(colour, n * 0.05, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = n * (0.56 + i * 0.11);
        const qreal inset = (i % 2) * n * 0.08;
        p.drawLine(QPointF(n * 0.12 + inset, y), QPointF(n * 0.88 - inset, y));
    }
}

// The column height depends on the fluid colour. Red-dominant fluid (the hot icon) starts at
// 0.24n, and any other starts at 0.52n. Either way the column runs down to 0.72n, into the bulb
// centred at 0.76n.
void drawThermometer(QPainter& p, int n, QColor fluid)
{
    const QRectF tube(n * 0.58, n * 0.14, n * 0.14, n * 0.56);
    p.setPen(QPen(QColor(60, 60, 60), n * 0.02));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, n * 0.07, n * 0.07);
    p.drawEllipse(QPointF(tube.center().x(), n * 0.76), n * 0.12, n * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fluid);
    p.drawEllipse(QPointF(tube.center().x(), n * 0.76), n * 0.085, n * 0.085);
    const qreal level = fluid.red() > fluid.blue() ? 0.24 : 0.52;
    p.drawRect(QRectF(tube.center().x() - n * 0.03, n * level, n * 0.06, n * (0.72 - level)));
}

// Two mirrored cubic curves run from the cloud base at 0.42n to a point at (0.5n, 0.94n). The
// funnel is filled with no outline.
void drawFunnel(QPainter& p, int n)
{
    QPainterPath funnel;
    funnel.moveTo(n * 0.22, n * 0.42);
    funnel.cubicTo(n * 0.40, n * 0.56, n * 0.44, n * 0.70, n * 0.50, n * 0.94);
    funnel.cubicTo(n * 0.56, n * 0.70, n * 0.62, n * 0.56, n * 0.80, n * 0.42);
    funnel.closeSubpath();
    QLinearGradient g(0, n * 0.4, 0, n);
    g.setColorAt(0, QColor(96, 100, 112));
    g.setColorAt(1, QColor(150, 150, 156));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(funnel);
}

// Two arms, offset by half a turn, each sweep 1.4·π radians while the radius grows from 0.08n to
// 0.38n over 41 points. At n=86 that is 6.9 to 32.7 px. A filled central disc covers the start of
// the arms.
void drawSpiral(QPainter& p, int n, QColor colour)
{
    const QPointF c(n * 0.5, n * 0.5);
    p.setPen(QPen(colour, n * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int arm = 0; arm < 2; ++arm) {
        QPainterPath path;
        for (int i = 0; i <= 40; ++i) {
            const qreal t = i / 40.0;
            const qreal a = arm * M_PI + t * M_PI * 1.4;
            const qreal r = n * (0.08 + t * 0.30);
            const QPointF pt = c + QPointF(qCos(a) * r, qSin(a) * r);
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, n * 0.08, n * 0.08);
}

// The font is 0.2n pixels, but at least 7: at n=32 int(6.4)=6 is raised to 7, and at n=86 it is
// 17. The box sits 0.03n in from the bottom-right corner and is the text width plus 0.1n wide.
void drawCornerText(QPainter& p, int n, const QString& text, QColor back)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(7, int(n * 0.2)));
    p.setFont(f);
    const QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(text) + n * 0.1;
    const qreal h = fm.height() * 0.95;
    const QRectF box(n - w - n * 0.03, n - h - n * 0.03, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(box, h * 0.3, h * 0.3);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawScene(QPainter& p, const Scene& s, int n)
{
    // Drawing order sets what covers what: sky first, then the main picture, then the translucent
    // overlays, and the badge last so it stays readable.
    p.setRenderHint(QPainter::Antialiasing);
    drawSky(p, s, n);
    if (s.unknown) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(n * 0.32));
        p.setFont(f);
        p.setPen(QColor(90, 98, 110));
        p.drawText(QRectF(0, 0, n, n), Qt::AlignCenter, QStringLiteral("N/A"));
        return;
    }
    if (s.hurricane || s.tropical) {
        drawSpiral(p, n, s.hurricane ? QColor(214, 40, 40) : QColor(240, 150, 30));
    } else if (s.hot) {
        drawSun(p, QPointF(n * 0.3, n * 0.32), n * 0.15);
        drawThermometer(p, n, QColor(220, 40, 30));
    } else if (s.cold) {
        drawThermometer(p, n, QColor(40, 110, 230));
        drawFlake(p, QPointF(n * 0.28, n * 0.36), n * 0.12);
    } else {
        // Thunder alone counts as precipitating. So scttsra (broken with thunder) hides the sun
        // even though its rain comes from showers.
        const bool precipitating = s.fall != Fall::None || s.thunder;
        if (s.funnel) {
            // This brace initialisation copies only night and sets overcast; every other flag
            // stays at its default. The funnel therefore always hangs from a dark three-cloud sky
            // with no sun or moon.
            drawCover(p, Scene{s.night, Sky::Overcast}, n, true);
            drawFunnel(p, n);
        } else {
            drawCover(p, s, n, precipitating);
            if (s.thunder)
                drawBolt(p, n, s.severe);
            drawFall(p, s.fall, n, s.isolated);
        }
    }
    // The overlays are independent: a scene with both fog and haze gets both sets of bands, one
    // over the other.
    if (s.fog)
        drawFogBands(p, n, QColor(255, 255, 255, 200));
    if (s.haze)
        drawFogBands(p, n, QColor(255, 236, 200, 130));
    if (s.smoke)
        drawFogBands(p, n, QColor(110, 96, 90, 170));
    if (s.dust)
        drawFogBands(p, n, QColor(150, 110, 60, 170));
    // Blizzard reuses the wind streaks on top of the snow.
    if (s.wind || s.blizzard)
        drawWind(p, n);
    // The scene's own badge is red. roundedIcon may then add a blue probability label in the same
    // corner.
    if (!s.badge.isEmpty())
        drawCornerText(p, n, s.badge, QColor(160, 20, 20, 220));
}

// ---------------------------------------------------------------------------------------------
// Icon names of the weather service and the scene each shows.

std::map<QString, Scene> dayScenes()
{
    // Maps each icon name to its day scene. The map is sorted by name, and main walks it in that
    // order.
    std::map<QString, Scene> m;
    // Each entry starts from a default Scene that the lambda changes. Assigning through operator[]
    // means a repeated name replaces the earlier entry.
    auto add = [&](const char* name, std::function<void(Scene&)> f) {
        Scene s;
        f(s);
        m[QString::fromLatin1(name)] = s;
    };
    add("skc", [](Scene&) {});
    add("few", [](Scene& s) { s.sky = Sky::Few; });
    add("sct", [](Scene& s) { s.sky = Sky::Scattered; });
    add("bkn", [](Scene& s) { s.sky = Sky::Broken; });
    add("ovc", [](Scene& s) { s.sky = Sky::Overcast; });
    // The wind_ entries copy the five cover scenes added just above, so they must come after those
    // adds. operator[] on a missing key would insert a default clear scene.
    for (const char* cover : {"skc", "few", "sct", "bkn", "ovc"}) {
        const QString name = QStringLiteral("wind_") + QLatin1String(cover);
        Scene s = m[QLatin1String(cover)];
        s.wind = true;
        m[name] = s;
    }
    // Same scene as wind_few.
    add("wind", [](Scene& s) {
        s.wind = true;
        s.sky = Sky::Few;
    });
    add("ra", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Rain;
    });
    // Same scene as ra.
    add("ra1", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Rain;
    });
    add("minus_ra", [](Scene& s) {
        s.sky = Sky::Broken;
        s.fall = Fall::LightRain;
    });
    add("shra", [](Scene& s) {
        s.sky = Sky::Broken;
        s.fall = Fall::Showers;
    });
    // Isolated showers under scattered cloud keep the sun and rain only in the right-hand three
    // columns.
    add("hi_shwrs", [](Scene& s) {
        s.sky = Sky::Scattered;
        s.fall = Fall::Showers;
        s.isolated = true;
    });
    add("tsra", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Rain;
        s.thunder = true;
    });
    add("scttsra", [](Scene& s) {
        s.sky = Sky::Broken;
        s.fall = Fall::Showers;
        s.thunder = true;
    });
    // No fall is set, so this isolated storm shows only the bolt under scattered cloud with the
    // sun still visible.
    add("hi_tsra", [](Scene& s) {
        s.sky = Sky::Scattered;
        s.thunder = true;
        s.isolated = true;
    });
    add("svrtsra", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Rain;
        s.thunder = true;
        s.severe = true;
    });
    add("sn", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Snow;
    });
    add("ra_sn", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::RainSnow;
    });
    // Same scene as ra_sn. mix and fzra_sn below likewise share one scene.
    add("rasn", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::RainSnow;
    });
    add("mix", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::FreezingSnow;
    });
    add("raip", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::RainIce;
    });
    add("fzra", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::FreezingRain;
    });
    add("ra_fzra", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::RainFreezing;
    });
    add("fzra_sn", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::FreezingSnow;
    });
    add("ip", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::IcePellets;
    });
    add("snip", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::SnowIce;
    });
    // Snow under overcast, plus the wind streaks drawDrawScene adds for blizzard.
    add("blizzard", [](Scene& s) {
        s.sky = Sky::Overcast;
        s.fall = Fall::Snow;
        s.blizzard = true;
    });
    add("fg", [](Scene& s) {
        s.sky = Sky::Few;
        s.fog = true;
    });
    add("sctfg", [](Scene& s) {
        s.sky = Sky::Scattered;
        s.fog = true;
    });
    add("bknfg", [](Scene& s) {
        s.sky = Sky::Broken;
        s.fog = true;
    });
    // Clear sky with haze: the sun is drawn at 0.55 opacity under warm translucent bands.
    add("hz", [](Scene& s) { s.haze = true; });
    add("fu", [](Scene& s) {
        s.smoke = true;
        s.sky = Sky::Few;
    });
    add("du", [](Scene& s) { s.dust = true; });
    add("hot", [](Scene& s) { s.hot = true; });
    add("cold", [](Scene& s) { s.cold = true; });
    // tor and fc below draw the same funnel; only tor carries a badge.
    add("tor", [](Scene& s) {
        s.funnel = true;
        s.badge = "TOR";
    });
    add("fc", [](Scene& s) { s.funnel = true; });
    add("hur_warn", [](Scene& s) {
        s.hurricane = true;
        s.badge = "WARN";
    });
    add("hur_watch", [](Scene& s) {
        s.hurricane = true;
        s.badge = "WATCH";
    });
    add("ts_warn", [](Scene& s) {
        s.tropical = true;
        s.badge = "WARN";
    });
    add("ts_watch", [](Scene& s) {
        s.tropical = true;
        s.badge = "WATCH";
    });
    add("ts_nowarn", [](Scene& s) { s.tropical = true; });
    // hi_ copies of the four lighter cover scenes, without the isolated flag, so they look the
    // same as their base icons. "sct" gives "hi_sct". They must come after the base entries they
    // copy.
    for (const char* cover : {"skc", "few", "sct", "bkn"}) {
        Scene s = m[QLatin1String(cover)];
        m[QStringLiteral("hi_") + QLatin1String(cover)] = s;
    }
    return m;
}

// Night name of a day icon: "n" in front, after the "hi_" prefix where there is one.
QString nightName(const QString& day)
{
    // Examples: "sct" gives "nsct", "wind_bkn" gives "nwind_bkn", and "hi_tsra" gives "hi_ntsra".
    if (day == QLatin1String("hi_shwrs"))
        return QStringLiteral("hi_nshwrs");
    if (day.startsWith(QLatin1String("hi_")))
        return QStringLiteral("hi_n") + day.mid(3);
    return u'n' + day;
}

// Icons the service names with a probability of precipitation appended (shra40, nsn30, ...).
const std::set<QString>& probabilityNames()
{
    // Built on the first call only, as a function-local static. Both day and night names are
    // stored, so main's lookup works for either variant: "shra" and "nshra" both qualify, while
    // cover-only names such as "sct" do not.
    static const std::set<QString> names = [] {
        std::set<QString> set;
        for (const char* day : {"ra",      "ra1",     "minus_ra", "shra",  "hi_shwrs", "tsra",    "scttsra",
                                "hi_tsra", "svrtsra", "sn",       "ra_sn", "rasn",     "mix",     "raip",
                                "fzra",    "ra_fzra", "fzra_sn",  "ip",    "snip",     "blizzard"}) {
            set.insert(QString::fromLatin1(day));
            set.insert(nightName(QString::fromLatin1(day)));
        }
        return set;
    }();
    return names;
}

// ---------------------------------------------------------------------------------------------
// Writers.

bool save(const QImage& image, const QString& relative, const char* format)
{
    // The file's folder is created first because QImageWriter writes only into existing folders.
    // The format string chooses the image plugin. A failure is reported on stderr together with
    // the writer's message, and the function returns false.
    const QString path = g_out + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// Returns a transparent, premultiplied square of the given side with antialiasing on, and passes
// the painter and side to draw. p.end() finishes painting before the image is returned.
QImage render(int size, const std::function<void(QPainter&, int)>& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size);
    p.end();
    return image;
}

// Icons are rounded squares, so they sit well in the tray and on the pages alike.
QImage roundedIcon(const Scene& s, int n, const QString& corner)
{
    // The clip corner radius is 16% of the side. The optional corner label is drawn after the
    // scene, in blue, on top of anything already there.
    return render(n, [&](QPainter& p, int size) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, size, size), size * 0.16, size * 0.16);
        p.setClipPath(clip);
        drawScene(p, s, size);
        if (!corner.isEmpty())
            drawCornerText(p, size, corner, QColor(12, 64, 140, 225));
    });
}

void writeCondition(const QString& name, const Scene& s, const QString& corner)
{
    // Each name gives three files: an 86 px PNG, a 172 px @2x PNG, and a 32 px ICO in the icons
    // subfolder.
    save(roundedIcon(s, 86, corner), QStringLiteral("Html/images/conditions/noaa/%1.png").arg(name), "png");
    // Twice the size beside it: Qt takes name@2x.png on a 2x screen (the desklet's picture).
    save(roundedIcon(s, 172, corner), QStringLiteral("Html/images/conditions/noaa/%1@2x.png").arg(name),
         "png");
    save(roundedIcon(s, 32, corner), QStringLiteral("Html/images/conditions/noaa/icons/%1.ico").arg(name),
         "ico");
}

// Writes the bytes GifEncoder::Encode returns, creating the folder first. If the file cannot be
// opened, nothing is written and nothing is reported.
void saveGif(const QImage& image, const QString& relative)
{
    QFile f(g_out + u'/' + relative);
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(GifEncoder::Encode(image));
}

// The page pictures are drawn at `scale` times their page size for 2x screens (srcset).
QImage alertBanner(int scale = 1)
{
    // Layout is in 145×23 units. The painter is scaled, so scale 2 gives a 290×46 image with the
    // same layout. The warning triangle with its bar and dot sits at the left, and the text starts
    // at x=26.
    QImage image(145 * scale, 23 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QLinearGradient g(0, 0, 0, 23);
    g.setColorAt(0, QColor(226, 48, 40));
    g.setColorAt(1, QColor(168, 20, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 144, 22), 5, 5);
    QPainterPath tri;
    tri.moveTo(12, 4);
    tri.lineTo(21, 19);
    tri.lineTo(3, 19);
    tri.closeSubpath();
    p.setBrush(QColor(255, 214, 40));
    p.drawPath(tri);
    p.setPen(QPen(QColor(60, 30, 0), 2));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 14));
    p.drawPoint(QPointF(12, 16.8));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(26, 0, 116, 23), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("WEATHER ALERT"));
    return image;
}

QImage printerPicture(int scale = 1)
{
    // A 30×34 unit printer: the sheet going in is drawn before the body so the body covers its
    // lower edge, and the sheet coming out is drawn after so it lies in front. Two grey text lines
    // and a small green light finish it.
    QImage image(30 * scale, 34 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(70, 80, 96), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 4.5, 13, 10)); // paper in
    p.setBrush(QColor(110, 124, 146));
    p.drawRoundedRect(QRectF(2.5, 12.5, 25, 12), 3, 3); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 20.5, 15, 10)); // paper out
    p.setPen(QPen(QColor(150, 160, 176), 1));
    p.drawLine(QPointF(10, 24), QPointF(20, 24));
    p.drawLine(QPointF(10, 27), QPointF(18, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 220, 120));
    p.drawEllipse(QPointF(23.5, 16), 1.3, 1.3);
    return image;
}

QImage notFoundPicture()
{
    // Same 86 px size and rounded clip as the condition icons, so it can stand in for a missing
    // condition picture.
    return render(86, [](QPainter& p, int n) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, n, n), n * 0.16, n * 0.16);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, n, n), QColor(226, 230, 236));
        drawCloud(p, QPointF(n * 0.14, n * 0.68), n * 0.72, Qt::white, QColor(200, 206, 216));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(n * 0.26));
        p.setFont(f);
        p.setPen(QColor(120, 130, 146));
        p.drawText(QRectF(0, n * 0.30, n, n * 0.4), Qt::AlignCenter, QStringLiteral("?"));
        f.setPixelSize(int(n * 0.13));
        p.setFont(f);
        p.drawText(QRectF(0, n * 0.74, n, n * 0.22), Qt::AlignCenter, QStringLiteral("no image"));
    });
}

QImage alertIcon(int n)
{
    // A red triangle with a round-joined dark outline. With a pen 0.11·size wide and round caps,
    // drawPoint leaves a visible dot under the bar.
    return render(n, [](QPainter& p, int size) {
        QPainterPath tri;
        tri.moveTo(size * 0.5, size * 0.06);
        tri.lineTo(size * 0.97, size * 0.90);
        tri.lineTo(size * 0.03, size * 0.90);
        tri.closeSubpath();
        p.setPen(QPen(QColor(120, 10, 10), size * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(226, 36, 30));
        p.drawPath(tri);
        p.setPen(QPen(Qt::white, size * 0.11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(size * 0.5, size * 0.36), QPointF(size * 0.5, size * 0.60));
        p.drawPoint(QPointF(size * 0.5, size * 0.76));
    });
}

// ---------------------------------------------------------------------------------------------
// Sounds: 16-bit mono PCM, synthesised.

void saveWav(const QString& relative, const std::vector<float>& samples, int rate)
{
    // Each sample is clamped to [-1, 1] and scaled by 30000, which keeps the peak below the 16-bit
    // limit. It is stored low byte first: 0.5 becomes 15000, stored as 0x98 then 0x3A.
    QByteArray pcm;
    pcm.reserve(int(samples.size() * 2));
    for (float s : samples) {
        const qint16 v = qint16(qBound(-1.0f, s, 1.0f) * 30000);
        pcm += char(v & 0xff);
        pcm += char((v >> 8) & 0xff);
    }
    QByteArray wav("RIFF");
    auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav += char((v >> (8 * i)) & 0xff);
    };
    auto le16 = [&](quint16 v) {
        wav += char(v & 0xff);
        wav += char(v >> 8);
    };
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk header, so 36 plus the PCM bytes.
    le32(36 + pcm.size());
    wav += "WAVEfmt ";
    // The fmt chunk body is 16 bytes; format 1 is plain PCM with 1 channel.
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    // Byte rate is rate·2 for one 16-bit channel, and the block size is 2 bytes.
    le32(rate * 2);
    le16(2);
    le16(16);
    wav += "data";
    le32(pcm.size());
    wav += pcm;
    QFile f(g_out + u'/' + relative);
    QDir().mkpath(QFileInfo(f).absolutePath());
    // If the file cannot be opened, the sound is skipped without a message.
    if (f.open(QIODevice::WriteOnly))
        f.write(wav);
}

void writeSounds()
{
    // At 22050 samples per second, 0.9 s gives 19845 samples. The second tone starts at 0.12 s
    // (sample 2646), where the first has already decayed to about 0.55, so the sum stays well
    // under 1 and is not clipped.
    const int rate = 22050;
    // Dzing: a bright two-note chime with a soft decay.
    std::vector<float> chime(rate * 0.9);
    for (size_t i = 0; i < chime.size(); ++i) {
        const float t = float(i) / rate;
        const float second = t > 0.12f ? 1.0f : 0.0f;
        const float env1 = std::exp(-t * 5.0f);
        const float env2 = second * std::exp(-(t - 0.12f) * 4.5f);
        chime[i] = 0.35f * env1 * std::sin(2 * float(M_PI) * 1318.5f * t) +
                   0.35f * env2 * std::sin(2 * float(M_PI) * 1760.0f * t) +
                   0.08f * env2 * std::sin(2 * float(M_PI) * 3520.0f * t);
    }
    saveWav(QStringLiteral("Sounds/Dzing.wav"), chime, rate);

    // RedAlert: three rising two-tone siren sweeps.
    std::vector<float> siren(rate * 1.8);
    float phase = 0;
    for (size_t i = 0; i < siren.size(); ++i) {
        const float t = float(i) / rate;
        const float cycle = std::fmod(t, 0.6f) / 0.6f;
        // Within each sweep the frequency rises linearly from 620 to 1140 Hz, then jumps back
        // down.
        const float freq = 620.0f + 520.0f * cycle;
        // The phase is accumulated sample by sample, not computed as freq·t, so the changing
        // frequency gives a smooth sweep with no jumps in the waveform.
        phase += 2 * float(M_PI) * freq / rate;
        const float square = std::sin(phase) + 0.3f * std::sin(3 * phase);
        // The last 8% of each sweep fades linearly to zero. At cycle 0.96 the gain is 0.5, which
        // softens the jump back to the low frequency.
        const float gate = cycle < 0.92f ? 1.0f : (1.0f - cycle) / 0.08f;
        siren[i] = 0.42f * square * gate;
    }
    saveWav(QStringLiteral("Sounds/RedAlert.wav"), siren, rate);

    // Camera: a shutter made of two short filtered noise clicks.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> shutter(rate * 0.32);
    float low = 0;
    for (size_t i = 0; i < shutter.size(); ++i) {
        const float t = float(i) / rate;
        // The first click starts at full level and fades very fast. A second click of 0.8 starts
        // at 0.11 s and fades a little more slowly.
        const float env = std::exp(-t * 60.0f) + (t > 0.11f ? 0.8f * std::exp(-(t - 0.11f) * 45.0f) : 0.0f);
        // A one-pole low-pass filter: each step moves 35% of the way toward the new noise sample,
        // which dulls the hiss into a click.
        low += 0.35f * (noise(rng) - low);
        shutter[i] = 0.9f * env * low;
    }
    saveWav(QStringLiteral("Sounds/Camera.wav"), shutter, rate);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Only the first argument is used; any further arguments are ignored.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DATA_FOLDER\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);

    // Counts names, not files, since writeCondition writes three files per name. A probability
    // name adds 11 per variant: the plain name plus 10 percentages.
    int count = 0;
    for (const auto& [day, scene] : dayScenes()) {
        Scene night = scene;
        night.night = true;
        // Each day scene also yields a night variant with the night flag set, which switches to
        // the night sky, stars and moon.
        const std::pair<QString, Scene> variants[] = {{day, scene}, {nightName(day), night}};
        for (const auto& [name, s] : variants) {
            writeCondition(name, s, QString());
            ++count;
            if (probabilityNames().count(name)) {
                // Gives names such as "ra10" to "ra100", each labelled "10%" to "100%" in the
                // corner.
                for (int pct = 10; pct <= 100; pct += 10) {
                    writeCondition(name + QString::number(pct), s, QString::number(pct) + u'%');
                    ++count;
                }
            }
        }
    }
    Scene unknown;
    unknown.unknown = true;
    // The unknown icon has no night or probability variants.
    writeCondition(QStringLiteral("na"), unknown, QString());
    // Two-part icon links name a picture "DualImage"; show a generic mixed sky for them.
    Scene mixed;
    mixed.sky = Sky::Scattered;
    mixed.fall = Fall::Showers;
    mixed.isolated = true;
    writeCondition(QStringLiteral("DualImage"), mixed, QString());
    count += 2;

    // The same unknown icon is written to two folders.
    save(roundedIcon(unknown, 32, QString()), QStringLiteral("Html/images/na.ico"), "ico");
    save(roundedIcon(unknown, 32, QString()), QStringLiteral("Html/images/icons/na.ico"), "ico");
    // An empty draw leaves a fully transparent 32 px icon.
    save(render(32, [](QPainter&, int) {}), QStringLiteral("Html/images/clearicon.ico"), "ico");
    save(alertIcon(32), QStringLiteral("Html/images/WEATHERALERT.ICO"), "ico");
    // The page pictures are written as GIFs at 1x, with @2x PNG versions beside them.
    saveGif(alertBanner(), QStringLiteral("Html/images/alert.gif"));
    saveGif(printerPicture(), QStringLiteral("Html/images/printer.gif"));
    save(alertBanner(2), QStringLiteral("Html/images/alert@2x.png"), "png");
    save(printerPicture(2), QStringLiteral("Html/images/printer@2x.png"), "png");
    saveGif(notFoundPicture(), QStringLiteral("Html/images/404.gif"));
    writeSounds();
    std::printf("%d condition icons written to %s\n", count, qPrintable(g_out));
    return 0;
}
