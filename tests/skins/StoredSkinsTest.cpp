/*
 * Checks the contrast calculator against fixed values, then holds every stored skin to it. Each
 * skin's file must load and carry its menu caption as its name, its style sheet must pass the
 * engine's check, and each contrast pair must meet its minimum. Its pages must be as dark as its
 * windows, and no two skins may have close window, button or highlight colours.
 */
#include "skins/StoredSkins.h"
#include "pages/SkinColours.h"
#include "skins/SkinContrast.h"
#include "skins/SkinEngine.h"
#include "skins/SkinFile.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(SkinContrast, FollowsTheWcagFormula)
{
    // Black on white is the formula's largest ratio, 21:1; a colour against itself gives 1:1.
    EXPECT_NEAR(SkinContrast::Ratio(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(SkinContrast::Ratio(0xffffff, 0xffffff), 1.0, 1e-9);
    // Published reference values: #767676 is the lightest grey that passes AA on white.
    EXPECT_NEAR(SkinContrast::Ratio(0x767676, 0xffffff), 4.54, 0.01);
    // One step lighter than #767676 drops just under 4.5:1.
    EXPECT_NEAR(SkinContrast::Ratio(0x777777, 0xffffff), 4.48, 0.01);
    EXPECT_NEAR(SkinContrast::Ratio(0xff0000, 0xffffff), 4.0, 0.01);
}

TEST(SkinContrast, FindsPairsInTheStyleSheetIncludingGradientStopsAndDisabledRules)
{
    SkinDescription skin;
    // Only Window is given, so every pair here comes from the style sheet itself.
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
    // With #a0a0a0 failing at 2.6:1 and #8a8a8a passing at 3.4:1, the minimum for :disabled rules
    // lies between those two ratios.
    EXPECT_EQ(SkinContrast::Shortfalls(skin).size(), 1);
    skin.styleSheet = QStringLiteral("QLabel:disabled { color: #8a8a8a; }"); // 3.4:1
    EXPECT_TRUE(SkinContrast::Shortfalls(skin).isEmpty());
}

// Sums the absolute differences of the red, green and blue bytes. For example, 0x102030 against
// 0x152A30 gives 5 + 10 + 0 = 15.
int ChannelDistance(quint32 a, quint32 b)
{
    int sum = 0;
    for (const int shift : {16, 8, 0})
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
}

// The 25 stored skins: each loads, Qt accepts its style sheet, it carries the name its menu
// entry shows, that name picks a page colour row of its own, and every pair the contrast check
// knows (texts, links, control outlines, the pages' texts) passes.
TEST(StoredSkins, EveryStoredSkinLoadsReadablyWithItsPageColours)
{
    // The page colours used when no skin applies; every stored skin except the default one must
    // get a different row.
    const PageColours defaultPages = SkinColoursFor(QString(), false);
    int dark = 0;
    for (const StoredSkin& stored : StoredSkins::All()) {
        SCOPED_TRACE(stored.caption);
        const SkinReading reading = SkinFile::Read(StoredSkins::FilePath(stored.number));
        ASSERT_TRUE(reading.skin) << reading.errors.join(u'\n').toStdString();
        const SkinDescription& skin = *reading.skin;
        EXPECT_EQ(skin.name, QLatin1String(stored.caption)) << "the name the menu shows";
        EXPECT_TRUE(SkinColoursFor(skin.name, true) != defaultPages ||
                    stored.number == StoredSkins::DefaultNumber)
            << "a page colour row of its own";
        EXPECT_EQ(SkinEngine::CheckStyleSheet(skin.styleSheet), QString());
        for (const QString& role : SkinFile::ColourRoles())
            EXPECT_TRUE(skin.colour(role)) << "every role: " << role.toStdString();

        const std::vector<SkinContrast::Pair> pairs = SkinContrast::Pairs(skin);
        // More than 60 pairs per skin guards against Pairs quietly skipping a source of colours.
        EXPECT_GT(pairs.size(), 60u) << "the palette's pairs, the style sheet's and the pages'";
        for (const SkinContrast::Pair& p : pairs)
            EXPECT_GE(p.ratio(), p.minimum)
                << p.where.toStdString() << ": " << SkinFile::ColourText(p.text).toStdString() << " on "
                << SkinFile::ColourText(p.background).toStdString();
        // A relative luminance of the Window colour below 0.2 counts as dark, and the page body
        // background must fall on the same side of 0.2.
        const bool darkSkin = SkinContrast::RelativeLuminance(*skin.colour(QStringLiteral("Window"))) < 0.2;
        dark += darkSkin ? 1 : 0;
        const quint32 body = *SkinFile::ParseColour(SkinColoursFor(skin.name, true).BodyBack);
        EXPECT_EQ(SkinContrast::RelativeLuminance(body) < 0.2, darkSkin) << "pages as dark as the windows";
    }
    // Both bounds together require a mix of dark and light skins among the stored ones.
    EXPECT_GE(dark, 6) << "dark skins among them";
    EXPECT_LE(dark, 19) << "light skins among them";
}

// No two stored skins look alike: their window, button and highlight colours each differ by at
// least 40 (the channels' differences summed).
TEST(StoredSkins, NoTwoLookAlike)
{
    std::vector<std::pair<QString, SkinDescription>> skins;
    for (const StoredSkin& stored : StoredSkins::All()) {
        const SkinReading reading = SkinFile::Read(StoredSkins::FilePath(stored.number));
        ASSERT_TRUE(reading.skin) << stored.caption;
        skins.emplace_back(QLatin1String(stored.caption), *reading.skin);
    }
    // Each unordered pair is compared once because j starts after i. For example, 25 skins give
    // 300 pairs, each checked on three roles.
    for (size_t i = 0; i < skins.size(); ++i) {
        for (size_t j = i + 1; j < skins.size(); ++j) {
            for (const char* role : {"Window", "Button", "Highlight"}) {
                const int distance = ChannelDistance(*skins[i].second.colour(QLatin1String(role)),
                                                     *skins[j].second.colour(QLatin1String(role)));
                EXPECT_GE(distance, 40) << skins[i].first.toStdString() << " and "
                                        << skins[j].first.toStdString() << ": " << role;
            }
        }
    }
}

} // namespace
