/*
 * Checks how raw bytes become UTF-16 text, how such text becomes UTF-8 again, and how messages
 * about a file are worded. The decoding tests hand tables of literal bytes to one shared helper,
 * grouped by whether the input is well formed and whether it opens with an encoding mark. The
 * encoding test runs a table of its own in the other direction, and the message test compares
 * whole strings. The tests share no state, so they can run in any order.
 */
#include "textfile/TextFile.h"

#include "tests/textfile/SystemTerms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// Both views point into string literals, which outlive every test. Bytes holding a NUL need the sv
// suffix: without it the length would stop at the first \0 and cut UTF-16 input short.
struct Case {
    const char* Name;
    std::string_view Bytes;
    std::u16string_view Text;
};

void ExpectDecodes(std::initializer_list<Case> Cases) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        // EXPECT rather than ASSERT, so a failing row doesn't hide the rows after it.
        EXPECT_EQ(DecodeTextBytes(c.Bytes), c.Text);
    }
}

} // namespace

TEST(DecodeTextBytes, EncodingsAndLineEnds) {
    // Every line end comes out as CR LF, and only CR directly followed by LF counts as one end:
    // "\r\n\r" gives two, and so does "\n\r". In UTF-16 the pairing is by code unit, not by byte.
    ExpectDecodes({
        {"utf-8 mark", "\xEF\xBB\xBFP\xC5\x99\xC3\xADklad\r\ndruh\xC3\xBD"sv, u"Příklad\r\ndruhý"},
        {"utf-16 le mark", "\xFF\xFEP\0\x59\x01\xED\0\r\0\n\0x\0"sv, u"Pří\r\nx"},
        {"utf-16 be mark", "\xFE\xFF\0P\x01\x59\0\xED\0\n\0x"sv, u"Pří\r\nx"},
        {"utf-8 without mark", "\xC5\xBEluou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"sv, u"žluoučký kůň"},
        {"windows-1250", "P\xF8\xEDli\x9A \x9Elu\x9Du\xE8k\xFD k\xF9\xF2"sv, u"Příliš žluťučký kůň"},
        {"lf only", "a\nb\n\nc"sv, u"a\r\nb\r\n\r\nc"},
        {"cr only", "a\rb\r\rc"sv, u"a\r\nb\r\n\r\nc"},
        {"cr lf", "a\r\nb\r\n"sv, u"a\r\nb\r\n"},
        {"mixed ends", "a\r\n\rb\n\r\nc"sv, u"a\r\n\r\nb\r\n\r\nc"},
        {"lf cr is two ends", "a\n\rb"sv, u"a\r\n\r\nb"},
        {"tabs stay", "1.\t2,5\t\t7"sv, u"1.\t2,5\t\t7"},
        {"no-break space", "v\xC2\xA0lese"sv, u"v\u00A0lese"},
        {"nul stays", "a\0b"sv, u"a\0b"sv},
        {"empty", ""sv, u""},
        {"only the mark", "\xEF\xBB\xBF"sv, u""},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFx"sv, u"\uFEFFx"},
        {"four-byte utf-8", "\xF0\x9F\x98\x80"sv, u"\U0001F600"},
        {"utf-16 pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, u"\U0001F600"},
        {"utf-16 cr between units", "\xFE\xFF\0\r\0\r\0\n"sv, u"\r\n\r\n"},
    });
}

// Without a mark, one ill-formed sequence anywhere makes the whole file windows-1250.
TEST(DecodeTextBytes, IllFormedUtf8WithoutMarkIsWindows1250) {
    // The fallback also rereads sequences that were well formed: in the first row C5 BE alone
    // would be ž, but the C0 after it turns those two bytes into U+0139 U+013E.
    ExpectDecodes({
        {"overlong slash", "\xC5\xBE\xC0\xAF"sv, u"\u0139\u013E\u0154\u017B"},
        {"encoded surrogate", "\xED\xA0\x80"sv, u"\u00ED\u00A0\u20AC"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, u"\u00F4\u0090\u20AC\u20AC"},
        {"cut short at the end", "ok\xC5"sv, u"ok\u0139"},
        {"undefined bytes", "\x81\x83\x88\x90\x98"sv, u"\u0081\u0083\u0088\u0090\u0098"},
    });
}

// After a mark, the text stays in the marked encoding and each bad part becomes one U+FFFD.
TEST(DecodeTextBytes, IllFormedInputAfterAMarkBecomesReplacementCharacters) {
    // A cut but valid beginning counts as one bad part, so E2 82 gives one U+FFFD. C0 can't begin
    // a sequence and A0 can't follow ED, so there each byte gives its own. Literals are split
    // after an escape because a following a or b would be read as another hex digit.
    ExpectDecodes({
        {"utf-8 stray continuation",
         "\xEF\xBB\xBF"
         "a\x80"
         "b"sv,
         u"a\uFFFDb"},
        {"utf-8 cut sequence is one",
         "\xEF\xBB\xBF"
         "a\xE2\x82"
         "b"sv,
         u"a\uFFFDb"},
        {"utf-8 overlong is one per byte", "\xEF\xBB\xBF\xC0\xAF"sv, u"\uFFFD\uFFFD"},
        {"utf-8 surrogate", "\xEF\xBB\xBF\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"utf-8 cut at the end",
         "\xEF\xBB\xBF"
         "a\xF0\x9F\x98"sv,
         u"a\uFFFD"},
        {"utf-16 lone high",
         "\xFF\xFE\x3D\xD8"
         "a\0"sv,
         u"\uFFFDa"},
        {"utf-16 lone low",
         "\xFF\xFE\x00\xDE"
         "a\0"sv,
         u"\uFFFDa"},
        {"utf-16 high at the end",
         "\xFF\xFE"
         "a\0\x3D\xD8"sv,
         u"a\uFFFD"},
        {"utf-16 odd byte", "\xFE\xFF\0a\0"sv, u"a\uFFFD"},
    });
}

// Text to UTF-8 for messages and files: each length of sequence, and a surrogate without its pair
// as the replacement character, as decoding gives it.
TEST(EncodeUtf8, EachLengthAndLoneSurrogates) {
    struct TEncodeCase {
        const char* Name;
        std::u16string_view Text;
        std::string_view Bytes;
    };
    const TEncodeCase cases[] = {
        {"empty", u"", ""sv},
        {"ascii", u"X;Y\r\n", "X;Y\r\n"sv},
        {"two bytes", u"ř\u00a0ů", "\xC5\x99\xC2\xA0\xC5\xAF"sv},
        {"three bytes", u"„€“", "\xE2\x80\x9E\xE2\x82\xAC\xE2\x80\x9C"sv},
        {"surrogate pair", u"a\U0001F600", "a\xF0\x9F\x98\x80"sv},
        {"lone high",
         u"\xD83D"
         u"a",
         "\xEF\xBF\xBD"
         "a"sv},
        {"lone low at the end", u"a\xDE00", "a\xEF\xBF\xBD"sv},
    };
    for (const TEncodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EncodeUtf8(c.Text), c.Bytes);
    }
}

// Every message about a file: its full path, what cannot be done, and the reason when there is one.
TEST(FileMessage, NamesTheFullPath) {
    // The expected path is computed, since a relative name depends on the working directory.
    EXPECT_EQ(FileMessage("a.csv", "nelze uložit", "Permission denied"),
              "Soubor \"" + FullSystemPath("a.csv") + "\" nelze uložit. Permission denied");
    EXPECT_EQ(FileMessage("/tmp/b.csv", "neobsahuje žádné položky"),
              "Soubor \"" + FullSystemPath("/tmp/b.csv") + "\" neobsahuje žádné položky.");
}
