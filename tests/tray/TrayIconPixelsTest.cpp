// The temperature icon's pixels on dense screens: drawn at the final resolution for every size
// and ratio a tray host asks for, never scaled up; faded when stale; its automatic text colour.
#include "config/IniFile.h"
#include "support/TestDataFolder.h"
#include "tray/IconSettings.h"
#include "tray/TemperatureIconEngine.h"
#include "tray/TrayIconRenderer.h"
#include "tray/TrayIcons.h"

#include <gtest/gtest.h>
#include <QIcon>
#include <QPainter>

namespace {

// Bounding box of the pixels with any alpha.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Of the pixels the text touches, the share that is only partly covered: the width of the glyphs'
// soft edges relative to their body. A picture scaled up from a smaller one has wide soft edges.
double SoftEdgeShare(const QImage& image)
{
    int touched = 0;
    int soft = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            touched += a > 25;
            soft += a > 25 && a < 230;
        }
    }
    return touched ? double(soft) / touched : 1.0;
}

int MaxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    return most;
}

TrayIconStyle Transparent()
{
    TrayIconStyle s = TrayIconStyle::BuiltIn();
    s.transparent = true;
    return s;
}

} // namespace

TEST(TrayIconPixels, DrawnAtEachRatioWithTheTextScaledAlong)
{
    const QRect ink1 = InkBox(TrayIconRenderer::RenderSized("75", Transparent(), 16, 1.0));
    ASSERT_FALSE(ink1.isEmpty());
    struct Case
    {
        const char* name;
        qreal ratio;
        int devicePixels;
    };
    for (const Case& c : {Case{"1x", 1.0, 16}, Case{"1.5x", 1.5, 24}, Case{"2x", 2.0, 32}}) {
        const QImage img = TrayIconRenderer::RenderSized("75", Transparent(), 16, c.ratio);
        EXPECT_EQ(img.size(), QSize(c.devicePixels, c.devicePixels)) << c.name;
        EXPECT_EQ(img.devicePixelRatio(), c.ratio) << c.name;
        const QRect ink = InkBox(img);
        // The same design at the density of the screen: text box and place scale with the ratio.
        EXPECT_NEAR(ink.height(), ink1.height() * c.ratio, 2.0) << c.name;
        EXPECT_NEAR(ink.width(), ink1.width() * c.ratio, 2.5) << c.name;
        // Centres in pixel units (a 1x glyph may sit a hinting pixel off the scaled place).
        const auto middle = [](const QRect& r) {
            return QPointF((r.left() + r.right() + 1) / 2.0, (r.top() + r.bottom() + 1) / 2.0);
        };
        EXPECT_NEAR(middle(ink).y(), middle(ink1).y() * c.ratio, 1.0 + c.ratio / 2) << c.name;
        EXPECT_NEAR(middle(ink).x(), middle(ink1).x() * c.ratio, 1.0 + c.ratio / 2) << c.name;
    }
}

TEST(TrayIconPixels, GlyphEdgesAreSharpAtTwiceTheDensity)
{
    const QImage native = TrayIconRenderer::RenderSized("75", Transparent(), 16, 2.0);
    const QImage scaledUp = TrayIconRenderer::RenderSized("75", Transparent(), 16, 1.0)
                                .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double nativeSoft = SoftEdgeShare(native);
    const double blurredSoft = SoftEdgeShare(scaledUp);
    EXPECT_LT(nativeSoft, blurredSoft * 0.8) << "native " << nativeSoft << ", scaled up " << blurredSoft;
    EXPECT_LT(nativeSoft, 0.5);
}

TEST(TrayIconPixels, TheIconAnswersEverySizeTheHostAsks)
{
    const TrayIconStyle style = Transparent();
    const QIcon icon(new TemperatureIconEngine("75", style, QImage()));
    EXPECT_EQ(icon.availableSizes(), TemperatureIconEngine::OfferedSizes());
    struct Case
    {
        int size;
        qreal ratio;
    };
    for (const Case& c : {Case{16, 1.0}, Case{22, 1.0}, Case{22, 2.0}, Case{24, 1.5}, Case{32, 2.0},
                          Case{48, 1.0}, Case{64, 1.0}}) {
        const QPixmap pixmap = icon.pixmap(QSize(c.size, c.size), c.ratio);
        const int device = qRound(c.size * c.ratio);
        ASSERT_EQ(pixmap.size(), QSize(device, device)) << c.size << "@" << c.ratio;
        const QImage expected = TrayIconRenderer::RenderSized("75", style, c.size, c.ratio)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected)
            << c.size << "@" << c.ratio << ": drawn for the size, not scaled";
    }
    // Painted by the host into its own place (an embedding tray paints), at the place's density.
    QImage place(44, 44, QImage::Format_ARGB32_Premultiplied);
    place.setDevicePixelRatio(2.0);
    place.fill(Qt::transparent);
    QPainter painter(&place);
    icon.paint(&painter, QRect(0, 0, 22, 22));
    painter.end();
    const QImage expected = TrayIconRenderer::RenderSized("75", style, 22, 2.0);
    EXPECT_EQ(InkBox(place), InkBox(expected));
}

TEST(TrayIconPixels, StaleTextIsFaded)
{
    TrayIconStyle s = Transparent();
    EXPECT_EQ(MaxAlpha(TrayIconRenderer::Render("75", s)), 255);
    s.dimmed = true;
    const int faded = MaxAlpha(TrayIconRenderer::Render("75", s, 2.0));
    EXPECT_NEAR(faded, qRound(255 * TrayIconRenderer::DimmedOpacity), 2);

    // On the solid square the text is mixed into the background, the square itself stays.
    s.transparent = false;
    const QImage solid = TrayIconRenderer::Render("75", s);
    EXPECT_EQ(solid.pixel(0, 0), qRgb(0, 0, 0));
    int brightest = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            brightest = std::max(brightest, qRed(solid.pixel(x, y)));
    EXPECT_NEAR(brightest, qRound(255 * TrayIconRenderer::DimmedOpacity), 2);
}

TEST(TrayIconPixels, AutomaticTextColourContrastsWithWhatIsBehind)
{
    struct Case
    {
        const char* name;
        QColor behind;
        QColor text;
    };
    for (const Case& c :
         {Case{"white panel", Qt::white, Qt::black}, Case{"light grey panel", QColor("#d6d6d6"), Qt::black},
          Case{"black panel", Qt::black, Qt::white}, Case{"dark slate panel", QColor("#2e3436"), Qt::white},
          Case{"strong blue panel", QColor("#1565c0"), Qt::white},
          Case{"yellow panel", QColor("#ffd600"), Qt::black}})
        EXPECT_EQ(TrayIconRenderer::ContrastingTextColor(c.behind), c.text) << c.name;

    TrayIconStyle s = Transparent();
    EXPECT_EQ(TrayIconRenderer::Resolved(s, Qt::white).textColor, QColor(Qt::black))
        << "light panel, dark text";
    EXPECT_EQ(TrayIconRenderer::Resolved(s, QColor()).textColor, s.textColor) << "unknown panel: as set";
    s.transparent = false;
    s.background = QColor("#f0f0f0");
    EXPECT_EQ(TrayIconRenderer::Resolved(s, Qt::black).textColor, QColor(Qt::black))
        << "solid square decides";
    s.autoTextColor = false;
    s.textColor = Qt::red;
    EXPECT_EQ(TrayIconRenderer::Resolved(s, Qt::white).textColor, QColor(Qt::red))
        << "the user's colour stays";
}

TEST(TrayIconPixels, UsersFontColourTurnsTheAutomaticColourOff)
{
    TestDataFolder data;
    IniFile ini(data.path() + "settings.ini");
    EXPECT_TRUE(IconSettings::Read(ini, TrayIconStyle::BuiltIn()).autoTextColor);
    TrayIconStyle chosen = TrayIconStyle::BuiltIn();
    chosen.textColor = Qt::yellow;
    IconSettings::Write(ini, chosen);
    const TrayIconStyle read = IconSettings::Read(ini, TrayIconStyle::BuiltIn());
    EXPECT_FALSE(read.autoTextColor);
    EXPECT_EQ(read.textColor, QColor(Qt::yellow));
}

TEST(TrayIconPixels, TrayIconsDrawDarkTextOnALightPanel)
{
    TrayIcons icons;
    icons.setTemperatureText("75");
    icons.setPanelColor(Qt::white);
    const QImage img = icons.temperatureImage();
    bool darkInk = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            darkInk |= qAlpha(img.pixel(x, y)) == 255 && qRed(img.pixel(x, y)) == 0;
    EXPECT_TRUE(darkInk);
    icons.setTemperatureDimmed(true);
    EXPECT_TRUE(icons.style().dimmed);
    EXPECT_LT(MaxAlpha(icons.temperatureImage()), 128);
}
