/*
 * Lists every colour pair a skin puts together and measures each one by the WCAG contrast ratio.
 * Pairs collects them in a fixed order: the palette's enabled and disabled role pairs and the Mid
 * outline, then the style sheet's text rules, then push-button borders, then the weather-page
 * colours picked by the skin's name. A small parser of its own, rules, reads the style sheet and
 * keeps only each rule's hex colours for color, background and border. Shortfalls runs Pairs and
 * turns each pair below its minimum into a line a person can read.
 */
#include "skins/SkinContrast.h"

#include "pages/SkinColours.h"

#include <cmath>
#include <QRegularExpression>

namespace {

// Turns an 8-bit sRGB component into linear light. For example 0 gives 0, 255 gives c = 1 and so
// 1, and 128 gives about 0.216. The small linear segment below 0.04045 follows the sRGB curve.
double channel(quint32 value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Two palette role names, looked up by name with SkinDescription::colour or disabledColour.
struct RolePair
{
    const char* text;
    const char* background;
};

// Where Qt's styles draw a palette's text colour on its background colour.
constexpr RolePair kEnabledPairs[] = {
    {"WindowText", "Window"},       {"Text", "Base"},         {"Text", "AlternateBase"},
    {"PlaceholderText", "Base"},    {"ButtonText", "Button"}, {"HighlightedText", "Highlight"},
    {"ToolTipText", "ToolTipBase"}, {"BrightText", "Dark"},   {"Link", "Base"},
    {"LinkVisited", "Base"},        {"Link", "Window"},       {"LinkVisited", "Window"},
};
// The outline the program's style draws around check boxes, radio buttons and edit, combo and
// list boxes (SkinStyle) against everything such a control sits on or is filled with.
constexpr RolePair kOutlinePairs[] = {{"Mid", "Window"}, {"Mid", "Base"}, {"Mid", "Button"}};
// Disabled text is measured only against the three main surfaces, with the lower
// DisabledTextMinimum.
constexpr RolePair kDisabledPairs[] = {{"WindowText", "Window"}, {"Text", "Base"}, {"ButtonText", "Button"}};

// Collects the colours of one declaration's value in order, so a gradient gives one entry per
// stop.
std::vector<quint32> hexColours(const QString& value)
{
    // The 6-digit form is tried first, and \b stops a longer run from matching in part. "#1234"
    // matches neither form because 4 follows the third digit with no word boundary, and
    // "#12345678" matches nothing either.
    static const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}\\b|#[0-9a-fA-F]{3}\\b"));
    std::vector<quint32> colours;
    for (const QRegularExpressionMatch& m : hex.globalMatch(value)) {
        if (const auto rgb = SkinFile::ParseColour(m.captured()))
            colours.push_back(*rgb);
    }
    return colours;
}

// One style-sheet block. The selector is kept whole, commas included, and each list is empty when
// the rule does not set that property with a hex colour.
struct Rule
{
    QString selector;
    std::vector<quint32> text, background, border;
};

// Splits the sheet into selector and declaration blocks at '}' and ';'. It has no nesting or
// string handling, so it yields only what these colour checks need.
std::vector<Rule> rules(const QString& styleSheet)
{
    QString sheet = styleSheet;
    // Comments go first and are matched non-greedily, so a '}' or ';' inside one cannot split a
    // block, and two comments cannot swallow the rules between them.
    sheet.remove(
        QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    std::vector<Rule> found;
    for (const QString& block : sheet.split(u'}', Qt::SkipEmptyParts)) {
        const qsizetype open = block.indexOf(u'{');
        if (open < 0)
            continue;
        // Text before '{' with its whitespace collapsed, so "QMenu  ::item" and a multi-line
        // selector compare as written once.
        Rule rule{block.left(open).simplified(), {}, {}, {}};
        for (const QString& declaration : block.mid(open + 1).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed().toLower();
            const QString value = declaration.mid(colon + 1);
            // A later declaration of the same kind replaces an earlier one within the block. The
            // property name is lower-cased, but the value keeps its case for the hex match.
            if (property == QLatin1String("color"))
                rule.text = hexColours(value);
            else if (property == QLatin1String("background") || property == QLatin1String("background-color"))
                rule.background = hexColours(value);
            else if (property == QLatin1String("border") || property == QLatin1String("border-color"))
                rule.border = hexColours(value);
        }
        found.push_back(std::move(rule));
    }
    return found;
}

// The background a text-only rule sits on: that of the rule for its selectors' containers
// ("#TopBar" for "#TopBar QLabel"), else the window's.
std::vector<quint32> surroundingBackground(const Rule& rule, const std::vector<Rule>& all,
                                           std::optional<quint32> window)
{
    // Each comma-separated selector is tried. Its container is every word but the last, so
    // "#TopBar QLabel" gives "#TopBar" and a one-word selector gives an empty container, which
    // never matches.
    for (const QString& selector : rule.selector.split(u',')) {
        const QString container = selector.trimmed().section(u' ', 0, -2);
        // A container's rule must have exactly that selector text and a background of its own. The
        // first such rule wins.
        for (const Rule& other : all) {
            if (!container.isEmpty() && other.selector == container && !other.background.empty())
                return other.background;
        }
    }
    // With no matching container and no Window colour, the list is empty and the rule adds no
    // pairs.
    return window ? std::vector<quint32>{*window} : std::vector<quint32>{};
}

// Every rule of the style sheet that sets a text colour.
void styleSheetPairs(const SkinDescription& skin, std::vector<SkinContrast::Pair>& pairs)
{
    const std::vector<Rule> all = rules(skin.styleSheet);
    for (const Rule& rule : all) {
        // Rules that only set a background or border have no text to measure here.
        if (rule.text.empty())
            continue;
        const std::vector<quint32> background =
            rule.background.empty() ? surroundingBackground(rule, all, skin.colour(QStringLiteral("Window")))
                                    : rule.background;
        // Any ":disabled" in the selector text, in any of its comma parts, lowers the bar to 3:1.
        const double minimum = rule.selector.contains(QLatin1String(":disabled"))
                                   ? SkinContrast::DisabledTextMinimum
                                   : SkinContrast::TextMinimum;
        // Only the first text colour counts, against every background stop. A gradient from
        // #000000 to #333333 under white text gives two pairs.
        for (quint32 back : background)
            pairs.push_back(
                {QStringLiteral("style sheet: ") + rule.selector, rule.text.front(), back, minimum});
    }
}

// A push button's outline, and the border that shows its focus, against the window around it.
void buttonOutlinePairs(const SkinDescription& skin, std::vector<SkinContrast::Pair>& pairs)
{
    // Without a Window colour there is nothing to measure a border against, so no button pairs are
    // added.
    const std::optional<quint32> window = skin.colour(QStringLiteral("Window"));
    if (!window)
        return;
    for (const Rule& rule : rules(skin.styleSheet)) {
        // Exact selector text only: "QPushButton:hover" or a rule listing QPushButton with other
        // selectors is not taken.
        if (rule.selector != QLatin1String("QPushButton") &&
            rule.selector != QLatin1String("QPushButton:focus"))
            continue;
        for (quint32 border : rule.border)
            pairs.push_back({QStringLiteral("style sheet: ") + rule.selector + QStringLiteral(" outline"),
                             border, *window, SkinContrast::OutlineMinimum});
    }
}

std::optional<quint32> pageColour(const QString& value)
{
    return SkinFile::ParseColour(value);
}

// The weather pages this skin colours (by its name), each text on what it sits on.
void pagePairs(const SkinDescription& skin, std::vector<SkinContrast::Pair>& pairs)
{
    // The page colours are strings. A pair is kept only when both of its strings parse as #RGB or
    // #RRGGBB, so an empty or named colour drops that pair.
    const PageColours c = SkinColoursFor(skin.name, true);
    struct PagePair
    {
        const char* where;
        const QString& text;
        const QString& background;
    };
    const PagePair pagePairs[] = {
        {"header text", c.LocationText, c.LocationBack},
        {"text", c.BodyText, c.BodyBack},
        {"text in cells", c.BodyText, c.CellBack},
        {"notes", c.MutedText, c.BodyBack},
        {"notes in cells", c.MutedText, c.CellBack},
        {"temperature", c.BigTempColour, c.BodyBack},
        {"temperature in cells", c.BigTempColour, c.CellBack},
        {"footer text", c.FooterText, c.FooterBack},
        {"links", c.LinkColour, c.BodyBack},
        {"links in cells", c.LinkColour, c.CellBack},
        {"links in the footer", c.LinkColour, c.FooterBack},
    };
    for (const PagePair& p : pagePairs) {
        const auto text = pageColour(p.text), back = pageColour(p.background);
        if (text && back)
            pairs.push_back({QStringLiteral("pages: ") + QLatin1String(p.where), *text, *back,
                             SkinContrast::TextMinimum});
    }
}

} // namespace

namespace SkinContrast {

double RelativeLuminance(quint32 rgb)
{
    // Rec. 709 weights over linear channels, which sum to 1. White gives 1, black 0, and pure
    // green 0x00FF00 gives 0.7152.
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double Ratio(quint32 a, quint32 b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. Black
    // on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Pair> Pairs(const SkinDescription& skin)
{
    std::vector<Pair> pairs;
    // For the disabled pairs both roles come from [DisabledColors]. A pair is skipped unless the
    // skin names both colours there, so nothing is mixed with the enabled group.
    auto add = [&](const RolePair& rp, bool disabled) {
        const QString text = QLatin1String(rp.text), back = QLatin1String(rp.background);
        const auto t = disabled ? skin.disabledColour(text) : skin.colour(text);
        const auto b = disabled ? skin.disabledColour(back) : skin.colour(back);
        if (t && b)
            pairs.push_back({(disabled ? QStringLiteral("DisabledColors: ") : QStringLiteral("Colors: ")) +
                                 text + QStringLiteral(" on ") + back,
                             *t, *b, disabled ? DisabledTextMinimum : TextMinimum});
    };
    for (const RolePair& rp : kEnabledPairs)
        add(rp, false);
    for (const RolePair& rp : kDisabledPairs)
        add(rp, true);
    // Outlines use the enabled colours and the 3:1 bar for non-text contrast.
    for (const RolePair& rp : kOutlinePairs) {
        const auto t = skin.colour(QLatin1String(rp.text)), b = skin.colour(QLatin1String(rp.background));
        if (t && b)
            pairs.push_back({QStringLiteral("Colors: %1 (control outline) on %2")
                                 .arg(QLatin1String(rp.text), QLatin1String(rp.background)),
                             *t, *b, OutlineMinimum});
    }
    styleSheetPairs(skin, pairs);
    buttonOutlinePairs(skin, pairs);
    pagePairs(skin, pairs);
    return pairs;
}

QStringList Shortfalls(const SkinDescription& skin)
{
    QStringList lines;
    for (const Pair& p : Pairs(skin)) {
        // The 1e-9 margin keeps a ratio that rounding leaves just under an exact minimum from
        // being reported.
        if (p.ratio() + 1e-9 < p.minimum)
            lines << QStringLiteral("%1: %2 on %3 is %4:1, needs %5:1")
                         .arg(p.where, SkinFile::ColourText(p.text), SkinFile::ColourText(p.background))
                         .arg(p.ratio(), 0, 'f', 2)
                         .arg(p.minimum, 0, 'f', 1);
    }
    return lines;
}

} // namespace SkinContrast
