// The data file: every format a class meets read the same, every fault named with its line, and
// what is written read back bit for bit.
#include "datafile/DataFile.h"

#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include "tests/datafile/DataMessages.h"
#include "tests/textfile/FolderTest.h"
#include "tests/textfile/SystemTerms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using TDataFileTest = TFolderTest;

// Widens each char to one UTF-16 unit, which is right for ASCII only: a UTF-8 letter of two bytes
// would come out as two wrong units. It serves here for digits and separators.
std::u16string U16(std::string_view Ascii) {
    return std::u16string(Ascii.begin(), Ascii.end());
}

// Doubles of every exponent and both signs from random bit patterns, with the edge values.
std::vector<double> AllKindsOfDoubles(std::size_t Count) {
    // The twelve edge values come first and are kept even when Count is smaller than twelve. They
    // include both zeros, the smallest subnormal with both signs, and 0x0.fffffffffffffp-1022, the
    // largest subnormal, next to DBL_MIN, the smallest normal number.
    std::vector<double> values = {0.0,     -0.0,         DBL_MAX,       -DBL_MAX,
                                  DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 0x0.fffffffffffffp-1022,
                                  1.0,     0.1,          1e-300,        1e300};
    // The standard fixes this generator's sequence, so the constant seed gives the same values on
    // every run and system, and an index printed by a failure can be looked up again.
    std::mt19937_64 random(20240611);
    while (values.size() < Count) {
        const double v = std::bit_cast<double>(random());
        // A random pattern whose exponent bits are all ones is an infinity or a NaN. Those are
        // dropped and drawn again, so the result still reaches Count.
        if (std::isfinite(v))
            values.push_back(v);
    }
    return values;
}

TEST_F(TDataFileTest, WrittenValuesReadBackBitForBit) {
    const std::vector<double> x = AllKindsOfDoubles(10000);
    // The second column is the first one reversed, so every value passes through both columns. Row
    // i pairs x[i] with x[9999 - i], and columns swapped on the way would show.
    std::vector<double> y(x.rbegin(), x.rend());
    // This is the decimal separator; the one between fields follows from it: a semicolon beside a
    // decimal comma, a comma beside a decimal point.
    for (char16_t separator : {u'.', u','}) {
        SCOPED_TRACE(separator == u'.' ? "decimal point" : "decimal comma");
        const std::string path = Write("round.csv", FormatDataText(x, y, separator));
        const TDataItems back = ReadDataFile(path, MaxItems);
        // Must stop the test on a mismatch, because the loop below indexes both columns up to
        // x.size().
        ASSERT_EQ(back.X.size(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Compared as integers because == on doubles takes -0.0 and 0.0 as equal and would let
            // a lost sign through.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back.X[i]), std::bit_cast<std::uint64_t>(x[i])) << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back.Y[i]), std::bit_cast<std::uint64_t>(y[i])) << i;
        }
    }
}

TEST(DataFileFormat, WrittenTextIsShortestWithTheWindowsSeparator) {
    // 0x1p-1074 is the smallest subnormal. One digit is enough to tell it from its neighbours, so
    // it is written 5e-324, while DBL_MAX needs all seventeen digits.
    const double x[] = {2.5, -0.0, 1e200, 0x1p-1074};
    const double y[] = {0.1, 7, -3.25, DBL_MAX};
    EXPECT_EQ(FormatDataText(x, y, u','),
              "X;Y\r\n2,5;0,1\r\n-0;7\r\n1e+200;-3,25\r\n5e-324;1,7976931348623157e+308\r\n");
    EXPECT_EQ(FormatDataText(x, y, u'.'),
              "X,Y\r\n2.5,0.1\r\n-0,7\r\n1e+200,-3.25\r\n5e-324,1.7976931348623157e+308\r\n");
    // With no items the header is still written, so the output is never an empty text.
    EXPECT_EQ(FormatDataText({}, {}, u','), "X;Y\r\n");
    // The clipboard form puts a tab between the fields whatever the decimal separator is, and is
    // UTF-16 text where the file form is bytes.
    EXPECT_EQ(FormatClipboardText(std::span(x, 2), std::span(y, 2), u','), u"X\tY\r\n2,5\t0,1\r\n-0\t7\r\n");
}

// The exports of spreadsheets and editors, each holding the items (1.5, 2) and (-3, 4000).
TEST_F(TDataFileTest, EveryCommonFormatOpens) {
    struct Case {
        const char* Name;
        // Bytes as they lie on disk. The UTF-16 case contains NULs, so its length must be given: 2
        // bytes of mark and 13 characters of 2 bytes make 28. Its literal is split because "\0"
        // directly followed by a digit such as 5 would be read as one octal escape.
        std::string Bytes;
    } const cases[] = {
        {"Czech export, windows-1250, header",
         "\x8a\xed\xf8ka;V\xfd\x9aka\r\n1,5;2\r\n-3;4000\r\n"}, // "Šířka;Výška"
        {"Czech export, UTF-8 with BOM", "\xEF\xBB\xBFX;Y\r\n1,5;2\r\n-3;4e3\r\n"},
        {"English export", "x,y\r\n1.5,2\r\n-3,4000\r\n"},
        {"English, no header, LF, no last end", "1.5,2\n-3,4000"},
        {"tabs", "X\tY\n1,5\t2\n-3\t4000\n"},
        {"tabs with decimal points", "1.5\t2\r-3\t4000\r"},
        {"quotes", "\"X\";\"Y\"\r\n\"1,5\";\"2\"\r\n\"-3\";4000\r\n"},
        {"quotes around a comma in a comma file", "\"a, b\",y\n1.5,2\n-3,4000\n"},
        {"spaces around values", " 1,5 ; 2\r\n-3 ;  4000 \r\n"},
        {"blank lines", "\r\nX;Y\r\n\r\n1,5;2\r\n   \r\n-3;4000\r\n\r\n"},
        {"UTF-16 LE with BOM", std::string("\xFF\xFE"
                                           "1\0,\0"
                                           "5\0;\0"
                                           "2\0\n\0-\0"
                                           "3\0;\0"
                                           "4\0"
                                           "0\0"
                                           "0\0"
                                           "0\0",
                                           28)},
        {"decimal comma written as E notation", "1,5E0;2\n-3;4,0E3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDataItems items = ReadDataFile(Write("data.csv", c.Bytes), MaxItems);
        ASSERT_EQ(items.X.size(), 2u);
        // The expected values are exact doubles in hexadecimal: 1.5, 2, -3 and 1.953125 * 2048 =
        // 4000.
        EXPECT_EQ(items.X[0], 0x1.8p+0);
        EXPECT_EQ(items.Y[0], 0x1p+1);
        EXPECT_EQ(items.X[1], -0x1.8p+1);
        EXPECT_EQ(items.Y[1], 0x1.f4p+11);
    }
}

TEST(DataFileFormat, HeaderAloneGivesNoItems) {
    // A header without rows is accepted and gives an empty list, unlike a text that is empty or
    // blank, which is refused.
    EXPECT_TRUE(ParseDataText(u"X;Y\r\n", MaxItems).X.empty());
    // A first line that is all numbers is data, however many.
    EXPECT_EQ(ParseMessage(u"1;2;3\r\n4;5\r\n"), "Řádek 1: „1;2;3“ neobsahuje právě dvě hodnoty, X a Y.");
}

// The class chart titles its axes with the header's two names.
TEST(DataFileFormat, AHeaderOfTwoFieldsNamesTheColumns) {
    struct Case {
        const char* Name;
        // Titles are taken only from a header of exactly two fields; with three fields or no
        // header both stay empty, yet the data row is still read.
        std::u16string Text, TitleX, TitleY;
    } const cases[] = {
        {"semicolons", u"Čas [h];Délka [m]\r\n1;2\r\n", u"Čas [h]", u"Délka [m]"},
        {"quoted, spaces trimmed", u"\" x \",\"y\"\n1,2\n", u"x", u"y"},
        {"no header", u"1;2\r\n", u"", u""},
        {"three fields", u"a;b;c\r\n1;2\r\n", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDataItems items = ParseDataText(c.Text, 10);
        EXPECT_EQ(items.TitleX, c.TitleX);
        EXPECT_EQ(items.TitleY, c.TitleY);
        EXPECT_EQ(items.X.size(), 1U);
    }
}

// Saving keeps the column names the items came with, and they read back as they were.
TEST(DataFileFormat, ColumnNamesAreWrittenAsTheHeader) {
    struct Case {
        const char* Name;
        // Names that could not be read back as a header give way to X and Y as a pair, even if
        // only one is unusable: 2020 would pass for a value and a line break would split the row.
        // A separator or tab only needs quotes, and a quote inside is doubled, so c"d becomes
        // "c""d".
        std::u16string TitleX, TitleY;
        char16_t Separator;
        std::string Header;
    } const cases[] = {
        {"decimal comma", u"výška (cm)", u"hmotnost (kg)", u',', "výška (cm);hmotnost (kg)"},
        {"decimal point", u"výška (cm)", u"hmotnost (kg)", u'.', "výška (cm),hmotnost (kg)"},
        {"the separator quoted", u"a;b", u"c\"d", u',', "\"a;b\";\"c\"\"d\""},
        {"a tab quoted", u"a\tb", u"c", u'.', "\"a\tb\",c"},
        {"a name that reads as a number", u"2020", u"y", u',', "X;Y"},
        {"one name missing", u"", u"y", u',', "X;Y"},
        {"a line break", u"a\nb", u"y", u'.', "X,Y"},
    };
    const double x[] = {1.5}, y[] = {-2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = FormatDataText(x, y, c.Separator, c.TitleX, c.TitleY);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.Header);
        // The formatter returns encoded bytes and the parser takes UTF-16, so the text goes
        // through the same decoding step that turns bytes into characters.
        const TDataItems back = ParseDataText(DecodeTextBytes(text), 10);
        ASSERT_EQ(back.X.size(), 1U);
        EXPECT_EQ(back.X[0], 1.5);
        // Where the names were replaced by X and Y, the originals cannot come back, so only the
        // values are compared.
        if (c.Header != "X;Y" && c.Header != "X,Y") {
            EXPECT_EQ(back.TitleX, c.TitleX);
            EXPECT_EQ(back.TitleY, c.TitleY);
        }
    }
}

TEST(DataFileFormat, EachFaultIsNamedWithItsLine) {
    struct Case {
        const char* Name;
        std::u16string Text;
        const char* Message;
    } const cases[] = {
        {"not a number", u"X;Y\r\n1;2\r\n3;4\r\n5;6\r\n7;8\r\n9;10\r\nabc;2\r\n",
         "Řádek 7: „abc“ není reálné číslo."},
        {"garbage after a number", u"1;2\n3;4x\n", "Řádek 2: „4x“ není reálné číslo."},
        {"Y missing", u"1;2\n3\n", "Řádek 2: „3“ neobsahuje právě dvě hodnoty, X a Y."},
        {"extra column", u"1;2\n3;4;5\n", "Řádek 2: „3;4;5“ neobsahuje právě dvě hodnoty, X a Y."},
        {"empty value", u"1;2\n;4\n", "Řádek 2: „“ není reálné číslo."},
        {"out of range", u"1;2\n3;1e400\n", "Řádek 2: „1e400“ je mimo rozsah reálných čísel."},
        {"quote not closed", u"1;2\n\"3;4\n", "Řádek 2: „\"3;4“ neobsahuje právě dvě hodnoty, X a Y."},
        {"text after a quote", u"1;2\n\"3\"x;4\n", "Řádek 2: „\"3\"x“ není reálné číslo."},
        {"two decimal commas", u"1;2\n1,5,3;4\n", "Řádek 2: „1,5,3“ není reálné číslo."},
        {"a comma file with decimal commas", u"1,5,2\n",
         "Řádek 1: „1,5,2“ neobsahuje právě dvě hodnoty, X a Y."},
        {"empty text", u"", "Neobsahuje žádné hodnoty."},
        {"blank lines only", u"\r\n  \r\n\t\r\n", "Neobsahuje žádné hodnoty."},
        {"long text shortened", u"1;2\n1;" + std::u16string(100, u'a') + u"\n",
         "Řádek 2: „aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…“ není reálné číslo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // ParseMessage gives "<no error>" for a text that reads, so a fault that slips through
        // fails here too.
        EXPECT_EQ(ParseMessage(c.Text), c.Message);
    }
}

TEST(DataFileFormat, TenThousandItemsFitAndOneMoreDoesNot) {
    std::u16string text = u"X;Y\r\n";
    for (int i = 0; i < MaxItems; ++i)
        text += U16(std::to_string(i) + ";1\r\n");
    EXPECT_EQ(ParseDataText(text, MaxItems).X.size(), static_cast<std::size_t>(MaxItems));
    text += u"10000;1\r\n";
    EXPECT_EQ(ParseMessage(text),
              "Řádek 10002: další položka se do seznamu nevejde, seznam pojme nejvýše 10\u00a0000 položek.");
    // Appended to a list that already holds some, the room left is the bound.
    EXPECT_EQ(ParseMessage(u"1;2\n3;4\n", 1),
              "Řádek 2: další položka se do seznamu nevejde, seznam pojme nejvýše 10\u00a0000 položek.");
}

TEST(DataFileFormat, ValuesReadAsTheFieldsReadThem) {
    // Decimal commas and a decimal point are both accepted in one text, as are a leading plus, a
    // missing zero before the point, and spaces inside quotes. The values are 2.5 and -0, 1500 and
    // 7, 1 and 0.5.
    const TDataItems items = ParseDataText(u"2,5;-0\n1,5e3;\" 7 \"\n+1;.5\n", MaxItems);
    ASSERT_EQ(items.X.size(), 3u);
    EXPECT_EQ(items.X[0], 0x1.4p+1);
    // Only the sign bit tells -0 from 0.
    EXPECT_TRUE(std::signbit(items.Y[0]));
    EXPECT_EQ(items.X[1], 0x1.77p+10);
    EXPECT_EQ(items.Y[1], 0x1.cp+2);
    EXPECT_EQ(items.X[2], 0x1p+0);
    EXPECT_EQ(items.Y[2], 0x1p-1);
    // The largest double as the window shows it, and a value below the smallest subnormal.
    const TDataItems edge = ParseDataText(u"1,79769313486232E308;1e-400\n", MaxItems);
    // Fifteen digits round DBL_MAX up, to a number beyond the double range. It must still read as
    // DBL_MAX, while 1e400 is refused as out of range.
    EXPECT_EQ(edge.X[0], DBL_MAX);
    // Underflow is not a fault: a value too small for a double becomes zero.
    EXPECT_EQ(edge.Y[0], 0.0);
}

TEST_F(TDataFileTest, FileFaultsNameTheFullPath) {
    const std::string bad = Write("bad.csv", "X;Y\r\n1;abc\r\n");
    const std::string empty = Write("empty.csv", "");
    struct Case {
        const char* Name;
        std::string Path;
        // The wording depends on the stage that failed: "nelze načíst" with the parser's reason
        // when the content is at fault, "nelze otevřít" with the system's reason when the file
        // cannot be opened.
        std::string Message;
    } const cases[] = {
        {"bad value", bad, "Soubor \"" + bad + "\" nelze načíst. Řádek 2: „abc“ není reálné číslo."},
        {"empty file", empty, "Soubor \"" + empty + "\" nelze načíst. Neobsahuje žádné hodnoty."},
        {"missing file", (Folder / "none.csv").string(),
         "Soubor \"" + (Folder / "none.csv").string() + "\" nelze otevřít. " +
             SystemReason(TSystemError::NoSuchFile)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadDataFile(c.Path, MaxItems);
            // Reached only if the read returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EDataFileError& e) {
            EXPECT_EQ(e.what(), c.Message);
        }
    }
    // A folder is refused by the text reading, with the path.
    try {
        ReadDataFile(Folder.string(), MaxItems);
        ADD_FAILURE() << "no error";
    } catch (const EDataFileError& e) {
        // rfind with position 0 tests for a prefix. The reason that follows is left unchecked and
        // is printed if the prefix differs.
        EXPECT_EQ(std::string(e.what()).rfind("Soubor \"" + Folder.string() + "\" nelze otevřít. ", 0), 0u)
            << e.what();
    }
}

} // namespace
