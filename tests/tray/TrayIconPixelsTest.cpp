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

// Of the pixels the text covers (any alpha, any colour but the background's), the share that,
// laid over `behind`, stands out from it at 3:1 or more (WCAG contrast).
double ShareStandingOut(const QImage& image, const QColor& behind)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    int standing = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            const auto over = [&](int ink, int back) { return (ink * a + back * (255 - a)) / 255; };
            const QColor seen(over(qRed(p), behind.red()), over(qGreen(p), behind.green()),
                              over(qBlue(p), behind.blue()));
            if (seen.rgb() == behind.rgb())
                continue; // the square's own background
            ++drawn;
            standing += TrayIconRenderer::ContrastRatio(seen, behind) >= 3.0;
        }
    }
    return drawn ? double(standing) / drawn : 0.0;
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

// Old weather is marked by a muted colour, never by fading: faded text fell to about 2.9:1 on a
// light panel and all but vanished on a dark one.
TEST(TrayIconPixels, StaleTextIsMutedButStandsOutFromThePanel)
{
    struct Case
    {
        const char* name;
        QColor panel;
        bool transparent;
        bool userColour; // a colour of the user's instead of the automatic one
    };
    const Case cases[] = {
        {.name = "light panel", .panel = QColor("#d6d6d6"), .transparent = true, .userColour = false},
        {.name = "white panel", .panel = Qt::white, .transparent = true, .userColour = false},
        {.name = "dark panel", .panel = QColor("#2e3436"), .transparent = true, .userColour = false},
        {.name = "black panel", .panel = Qt::black, .transparent = true, .userColour = false},
        {.name = "strong blue panel", .panel = QColor("#1565c0"), .transparent = true, .userColour = false},
        {.name = "solid black square", .panel = Qt::white, .transparent = false, .userColour = false},
        {.name = "user's yellow on a dark panel",
         .panel = QColor("#202020"),
         .transparent = true,
         .userColour = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayIconStyle fresh = Transparent();
        fresh.transparent = c.transparent;
        if (c.userColour) {
            fresh.autoTextColor = false;
            fresh.textColor = Qt::yellow;
        }
        TrayIconStyle stale = fresh;
        stale.dimmed = true;
        const TrayIconStyle freshDrawn = TrayIconRenderer::Resolved(fresh, c.panel);
        const TrayIconStyle staleDrawn = TrayIconRenderer::Resolved(stale, c.panel);
        const QColor behind = c.transparent ? c.panel : TrayIconRenderer::EffectiveBackground(freshDrawn);
        EXPECT_NE(staleDrawn.textColor.rgb(), freshDrawn.textColor.rgb()) << "old weather looks different";
        EXPECT_EQ(staleDrawn.textColor.alpha(), 255) << "opaque";
        EXPECT_GE(TrayIconRenderer::ContrastRatio(staleDrawn.textColor, behind),
                  TrayIconRenderer::MinimumMutedContrast - 0.05);
        for (const qreal ratio : {1.0, 2.0})
            EXPECT_GE(ShareStandingOut(TrayIconRenderer::Render("75", staleDrawn, ratio), behind), 0.5)
                << "at " << ratio << "x";
    }
}

TEST(TrayIconPixels, OnAPanelOfUnknownColourTheTextReadsOnDarkAndLightAlike)
{
    // A StatusNotifierItem tray: the program cannot see the panel, which may be waybar's dark bar
    // or a light one. A quarter of the drawn pixels is what a halo of one logical pixel gives at
    // the least; plain text gave none on one of the two.
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "old weather" : "fresh weather");
        TrayIconStyle style = Transparent();
        style.dimmed = stale;
        const TrayIconStyle drawn = TrayIconRenderer::Resolved(style, QColor());
        EXPECT_TRUE(drawn.halo);
        for (const qreal ratio : {1.0, 2.0, 4.0}) {
            const QImage image = TrayIconRenderer::Render("78", drawn, ratio);
            EXPECT_GE(ShareStandingOut(image, QColor("#2b303b")), 0.25) << "dark panel at " << ratio << "x";
            EXPECT_GE(ShareStandingOut(image, QColor("#f2f2f2")), 0.25) << "light panel at " << ratio << "x";
        }
    }
    // A known panel, or a colour of the user's, keeps the plain text.
    EXPECT_FALSE(TrayIconRenderer::Resolved(Transparent(), Qt::white).halo);
    TrayIconStyle chosen = Transparent();
    chosen.autoTextColor = false;
    chosen.textColor = Qt::yellow;
    EXPECT_FALSE(TrayIconRenderer::Resolved(chosen, QColor()).halo);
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
    chosen.autoTextColor = false; // the user picked it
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
    const QImage stale = icons.temperatureImage();
    EXPECT_EQ(MaxAlpha(stale), 255) << "old weather is muted, not faded";
    EXPECT_GE(ShareStandingOut(stale, Qt::white), 0.5);
}

// Settings > Save with nothing changed, then the next start: the text stays automatic (black on a
// light panel, white on a dark one) and stands out, fresh or old. Save used to store the icon's
// built-in white as if the user had chosen it: 1.1:1 on a light panel, for good.
TEST(TrayIconPixels, SaveWithNothingChangedKeepsTheTextStandingOut)
{
    TestDataFolder data;
    const QString file = data.path() + "settings.ini";
    {
        TrayIcons first;
        first.setStyle(IconSettings::Read(IniFile(file), first.style()));
        IniFile ini(file);
        IconSettings::Write(ini, first.style());
        ASSERT_TRUE(ini.updateFile());
    }
    struct Case
    {
        const char* name;
        QColor panel;
        bool stale;
    };
    const Case cases[] = {
        {.name = "light panel", .panel = QColor("#e8e8e7"), .stale = false},
        {.name = "light panel, old weather", .panel = QColor("#e8e8e7"), .stale = true},
        {.name = "dark panel", .panel = QColor("#303030"), .stale = false},
        {.name = "dark panel, old weather", .panel = QColor("#303030"), .stale = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayIcons next;
        next.setStyle(IconSettings::Read(IniFile(file), next.style()));
        EXPECT_TRUE(next.style().autoTextColor);
        next.setTemperatureText("72");
        next.setPanelColor(c.panel);
        next.setTemperatureDimmed(c.stale);
        EXPECT_GE(ShareStandingOut(next.temperatureImage(), c.panel), 0.5);
        const TrayIconStyle drawn = TrayIconRenderer::Resolved(next.style(), c.panel);
        EXPECT_GE(ShareStandingOut(TrayIconRenderer::RenderSized("72", drawn, 22, 2.0), c.panel), 0.5)
            << "2x";
    }
}
