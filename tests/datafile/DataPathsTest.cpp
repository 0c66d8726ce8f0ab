// The data paths under attack, on every system: messages that keep every character and show
// control characters written out, a header only where no number is, a spreadsheet's empty rows,
// and a result that cannot be written.
#include "cli/CommandLine.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "textfile/VisibleText.h"

#include "tests/datafile/DataMessages.h"
#include "tests/textfile/FolderTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

using TDataPathsTest = TFolderTest;

// Valid UTF-8 without a control character: VisibleBytes has nothing to write out.
bool Readable(const std::string& Message) {
    return VisibleBytes(Message) == Message;
}

TEST(DataPathMessages, ShowEveryCharacterWithControlsWrittenOut) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::string Message;
    } const cases[] = {
        {"NUL inside the value", std::u16string(u"1;2\n3;4\0005x\n", 11),
         "Řádek 2: „4\\05x“ není reálné číslo."},
        {"a terminal's title sequence", u"1;2\n3;\x1b]0;owned\x07\n",
         "Řádek 2: „3;\\x1b]0;owned\\x07“ neobsahuje právě dvě hodnoty, X a Y."},
        {"a terminal's title sequence in a tab file", u"1\t2\n3\t\x1b]0;owned\x07\n",
         "Řádek 2: „\\x1b]0;owned\\x07“ není reálné číslo."},
        {"a bidirectional override", u"1;2\n3;\u202e5\n", "Řádek 2: „\\u202e5“ není reálné číslo."},
        {"a C1 control and DEL", u"1;2\n3;a\x85\x7f\n", "Řádek 2: „a\\x85\\x7f“ není reálné číslo."},
        {"a whole line quoted", u"1;2\n\x01;2;3\n",
         "Řádek 2: „\\x01;2;3“ neobsahuje právě dvě hodnoty, X a Y."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParseMessage(c.Text), c.Message);
    }
}

// 59 letters and a pair for U+1F600: the pair is the 60th character and stays whole; one more
// letter in front pushes all of it past the cut.
TEST(DataPathMessages, CutAtACharacterNeverInsideAPair) {
    const std::u16string pair = u"\U0001F600";
    for (const std::size_t letters : {59u, 60u}) {
        SCOPED_TRACE(letters);
        const std::string message = ParseMessage(u"1;2\n1;" + std::u16string(letters, u'a') + pair + u"b\n");
        const std::string shown = std::string(letters, 'a') + (letters == 59 ? "\U0001F600" : "");
        EXPECT_EQ(message, "Řádek 2: „" + shown + "…“ není reálné číslo.");
        EXPECT_TRUE(Readable(message));
    }
    // A lone surrogate, as an ill-formed clipboard text may hold, shows as U+FFFD.
    EXPECT_EQ(ParseMessage(u"1;2\n1;\xd800x\n"), "Řádek 2: „\uFFFDx“ není reálné číslo.");
}

// "Unicode text" of a spreadsheet: UTF-16 LE without a byte-order mark, which reads as UTF-8 with
// a NUL after every letter. The whole message arrives.
TEST_F(TDataPathsTest, Utf16WithoutMarkGivesTheWholeMessage) {
    const std::string path =
        Write("unicode.txt", std::string("X\0\t\0Y\0\r\0\n\0001\0\t\0002\0\r\0\n\0", 20));
    const std::string message = ReadMessage(path);
    EXPECT_EQ(message,
              "Soubor \"" + path + "\" nelze načíst. Řádek 2: „\\0“ neobsahuje právě dvě hodnoty, X a Y.");
    EXPECT_TRUE(Readable(message));
}

TEST(DataPathHeader, OnlyALineWithoutANumberIsAHeader) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::string Message; // "" when the text reads as the items (3, 4)
    } const cases[] = {
        {"header", u"X;Y\n3;4\n", ""},
        {"header of one word", u"Měření\n3;4\n", ""},
        {"header with numbers in its words", u"X 1;Y 2\n3;4\n", ""},
        {"a bad second field", u"1;2x\n3;4\n", "Řádek 1: „2x“ není reálné číslo."},
        {"a bad first field", u"inf;5\n3;4\n", "Řádek 1: „inf“ není reálné číslo."},
        {"out of range", u"1e999;X\n3;4\n", "Řádek 1: „1e999“ je mimo rozsah reálných čísel."},
        {"three fields, one a number", u"X;Y;1\n3;4\n",
         "Řádek 1: „X;Y;1“ neobsahuje právě dvě hodnoty, X a Y."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Message.empty()) {
            EXPECT_EQ(ParseMessage(c.Text), c.Message);
            continue;
        }
        const TDataItems items = ParseDataText(c.Text, MaxItems);
        ASSERT_EQ(items.X.size(), 1u);
        EXPECT_EQ(items.X[0], 0x1.8p+1);
        EXPECT_EQ(items.Y[0], 0x1p+2);
    }
}

TEST(DataPathRows, ARowOfEmptyFieldsIsBlankInEveryDialect) {
    struct Case {
        const char* Name;
        std::u16string Text;
    } const cases[] = {
        {"semicolon", u"X;Y\r\n1;2\r\n;\r\n3;4\r\n"},
        {"semicolons with spaces", u"X;Y\r\n1;2\r\n ; \r\n3;4\r\n;;\r\n"},
        {"comma", u"X,Y\r\n1,2\r\n,\r\n3,4\r\n"},
        {"tab", u"X\tY\r\n1\t2\r\n\t\r\n3\t4\r\n"},
        {"quoted empties", u"X;Y\r\n1;2\r\n\"\";\"\"\r\n3;4\r\n"},
        {"before the header", u";\r\nX;Y\r\n1;2\r\n3;4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDataItems items = ParseDataText(c.Text, MaxItems);
        ASSERT_EQ(items.X.size(), 2u);
        EXPECT_EQ(items.X[1], 0x1.8p+1);
        EXPECT_EQ(items.Y[1], 0x1p+2);
    }
    // Nothing but empty rows has no values; half a row is still a fault.
    EXPECT_EQ(ParseMessage(u";\r\n;;\r\n"), "Neobsahuje žádné hodnoty.");
    EXPECT_EQ(ParseMessage(u"1;2\r\n;4\r\n"), "Řádek 2: „“ není reálné číslo.");
}

// A stream that takes nothing, as standard output on a full disk.
class TFullStreamBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(TDataPathsTest, FitThatCannotWriteItsResultFails) {
    const std::string path = Write("items.csv", "1;2\n2;3\n3;5\n");
    TFullStreamBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunFit(path, false, out, err), 1);
    EXPECT_EQ(err.str(), "regrese: výsledek nelze zapsat na standardní výstup.\n");
}

} // namespace
