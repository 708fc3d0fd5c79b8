/*
 * Tests reading, stripping and assigning the ampersand markers of menu captions. Of returns the
 * marked letter in lower case, and Plain removes markers and turns && into &. Assign gives
 * captions distinct letters while keeping the markers they already have.
 */
#include "base/Mnemonics.h"

#include <gtest/gtest.h>

namespace {

TEST(Mnemonics, ReadsAndStripsMarkers)
{
    struct Case
    {
        const char* caption;
        QChar key;
        const char* plain;
    };
    // "&&" is a literal ampersand and a lone "&" at the end marks nothing, so neither gives a key.
    const Case cases[] = {
        {.caption = "&File", .key = u'f', .plain = "File"},
        {.caption = "Pr&operties", .key = u'o', .plain = "Properties"},
        {.caption = "T && C", .key = QChar(), .plain = "T & C"},
        {.caption = "T && &C", .key = u'c', .plain = "T & C"},
        {.caption = "Plain", .key = QChar(), .plain = "Plain"},
        {.caption = "Trailing&", .key = QChar(), .plain = "Trailing&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(Mnemonics::Of(c.caption), c.key);
        EXPECT_EQ(Mnemonics::Plain(c.caption), c.plain);
    }
}

TEST(Mnemonics, AssignsFreeLettersWordStartsFirstAndKeepsGivenOnes)
{
    struct Case
    {
        const char* name;
        QStringList captions;
        QStringList expected;
    };
    // Assign prefers a letter that starts a word, then any free letter or digit. It takes a letter
    // back from an earlier caption when a later one has no other choice. Letters compare without
    // case, so "a" finds A already taken and stays unmarked. In the first case, P is taken, so
    // "Plex-MX" gets M from its second word and "Per-plex" falls back to e.
    const Case cases[] = {
        {.name = "word starts, then any free letter",
         .captions = {"Plex", "Plex-MX", "Per-plex"},
         .expected = {"&Plex", "Plex-&MX", "P&er-plex"}},
        {.name = "given mnemonics are kept and their letters taken",
         .captions = {"Refresh", "P&roperties"},
         .expected = {"R&efresh", "P&roperties"}},
        {.name = "a literal ampersand is skipped",
         .captions = {"&& Co", "T && Co"},
         .expected = {"&& &Co", "&T && Co"}},
        {.name = "letters of later words, and digits",
         .captions = {"Cloud", "Cloud 9", "Corona", "Cold Steel"},
         .expected = {"&Cloud", "Cloud &9", "C&orona", "Cold &Steel"}},
        {.name = "an earlier entry gives up its letter for one that has no other",
         .captions = {"Plex", "P", "X"},
         .expected = {"P&lex", "&P", "&X"}},
        {.name = "nothing free stays without one", .captions = {"A", "a"}, .expected = {"&A", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mnemonics::Assign(c.captions), c.expected);
    }
}

} // namespace
