#include "skins/StoredSkins.h"
#include "pages/SkinColours.h"
#include "skins/SkinContrast.h"
#include "skins/SkinEngine.h"
#include "skins/SkinFile.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(SkinContrast, FollowsTheWcagFormula)
{
    EXPECT_NEAR(SkinContrast::Ratio(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(SkinContrast::Ratio(0xffffff, 0xffffff), 1.0, 1e-9);
    // Published reference values: #767676 is the lightest grey that passes AA on white.
    EXPECT_NEAR(SkinContrast::Ratio(0x767676, 0xffffff), 4.54, 0.01);
    EXPECT_NEAR(SkinContrast::Ratio(0x777777, 0xffffff), 4.48, 0.01);
    EXPECT_NEAR(SkinContrast::Ratio(0xff0000, 0xffffff), 4.0, 0.01);
}

TEST(SkinContrast, FindsPairsInTheStyleSheetIncludingGradientStopsAndDisabledRules)
{
    SkinDescription skin;
    skin.colours = {{QStringLiteral("Window"), 0xffffff}};
    skin.styleSheet =
        QStringLiteral("/* note { color: #ffffff } */ QPushButton { color: #000000; "
                       "background: qlineargradient(x1:0, y1:0, x2:0, "
                       "y2:1, stop:0 #ffffff, stop:1 #333333); }\nQFrame { border: 1px solid #000; }");
    const QStringList shortfalls = SkinContrast::Shortfalls(skin);
    ASSERT_EQ(shortfalls.size(), 1) << shortfalls.join(u'\n').toStdString();
    EXPECT_TRUE(shortfalls.first().contains(QLatin1String("QPushButton: #000000 on #333333")));
    // #a0a0a0 on white is 2.6:1: below even the disabled minimum.
    skin.styleSheet = QStringLiteral("QLabel:disabled { color: #a0a0a0; }");
    EXPECT_EQ(SkinContrast::Shortfalls(skin).size(), 1);
    skin.styleSheet = QStringLiteral("QLabel:disabled { color: #8a8a8a; }"); // 3.4:1
    EXPECT_TRUE(SkinContrast::Shortfalls(skin).isEmpty());
}

// The 25 stored skins: each loads, Qt accepts its style sheet, its name picks the page colour
// row of its caption, every text/background pair reads at WCAG AA, and no two look alike.
TEST(StoredSkins, EveryStoredSkinLoadsReadablyWithItsPageColours)
{
    struct Row
    {
        int number;
        const char* caption;
        const char* tableName; // the page colour row's name
        const char* locationBack;
    };
    const Row rows[] = {
        {0, "Per-plex", "PER-PLEX", "#4D85D4"},
        {1, "Mac-OSXP", "MAC-OSXP", "#8CB5DF"},
        {2, "Harborview", "HARBORVIEW", "#6071BF"},
        {3, "SteelTech", "STEEL TECH", "#374B5F"},
        {4, "XTerra", "XTERRA", "#166289"},
        {5, "Antares", "ANTARES", "#282828"},
        {6, "Neos", "NEOS", "#FF9600"},
        {7, "XP Luna", "XPLUNA", "#0055EA"},
        {8, "Cold Steel", "COLD-STEEL", "#3F4B62"},
        {9, "Mini-OS", "MINI OS", "#EFAD4F"},
        {10, "iTunes", "ITUNES", "#A9CFF2"},
        {11, "Corona", "CORONA-CORONA12", "#4D85D4"},
        {12, "LE4", "LE4-DEFAULT", "#11276C"},
        {13, "Plex", "PLEX STYLE-PLEX", "#4D85D4"},
        {14, "Blink Blink", "BLINK-BLINK", "#BAD4EA"},
        {15, "Sputnik", "SPUTNIK_WB", "#5B675B"},
        {16, "Rogue Olive", "ROUEOLIVE-SLIM", "#667F51"},
        {17, "Plex-MX", "PLEX STYLE-PLEXM6SVR", "#AFC8EB"},
        {18, "Royale1-Blue", "ROYALE1-BLUE", "#3369C1"},
        {19, "Atlantek2", "ATLANTEK2", "#4D84A7"},
        {20, "Layout", "LAYOUT", "#4D4C7C"},
        {21, "iGlass", "IGLASS 2", "#69C4C7"},
        {22, "Fire Flexx", "FIREFLEXX2", "#2C2C2C"},
        {23, "Cloud 9", "CLOUD9-CLOUD9", "#4D85D4"},
        {24, "Luminati", "LUMINATI-LUMANATI2", "#4C5C8E"},
    };
    static_assert(std::size(rows) == StoredSkins::Count);
    std::set<std::pair<quint32, quint32>> looks;
    int dark = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(StoredSkins::Caption(row.number), QLatin1String(row.caption));
        const SkinReading reading = SkinFile::Read(StoredSkins::FilePath(row.number));
        ASSERT_TRUE(reading.skin) << reading.errors.join(u'\n').toStdString();
        const SkinDescription& skin = *reading.skin;
        EXPECT_EQ(skin.name.toUpper(), QLatin1String(row.tableName));
        EXPECT_EQ(SkinColoursFor(skin.name, true).LocationBack, QLatin1String(row.locationBack));
        EXPECT_EQ(SkinEngine::CheckStyleSheet(skin.styleSheet), QString());
        for (const QString& role : SkinFile::ColourRoles())
            EXPECT_TRUE(skin.colour(role)) << "every role: " << role.toStdString();

        const std::vector<SkinContrast::Pair> pairs = SkinContrast::Pairs(skin);
        EXPECT_GT(pairs.size(), 40u) << "the palette's pairs and the style sheet's";
        for (const SkinContrast::Pair& p : pairs)
            EXPECT_GE(p.ratio(), p.minimum)
                << p.where.toStdString() << ": " << SkinFile::ColourText(p.text).toStdString() << " on "
                << SkinFile::ColourText(p.background).toStdString();
        const quint32 window = *skin.colour(QStringLiteral("Window"));
        looks.insert({window, *skin.colour(QStringLiteral("Highlight"))});
        dark += SkinContrast::RelativeLuminance(window) < 0.2 ? 1 : 0;
    }
    EXPECT_EQ(looks.size(), std::size(rows)) << "no two skins share window and highlight colours";
    EXPECT_GE(dark, 6) << "dark skins among them";
    EXPECT_LE(dark, 19) << "light skins among them";
}

} // namespace
