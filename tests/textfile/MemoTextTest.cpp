/*
 * Checks the conversions of line ends for a memo, the measure of its longest line, and the
 * messages for a text file that can't be opened. LoadingTextFile is given steps that throw various
 * things, and what comes out is compared by its message.
 */
#include "textfile/MemoText.h"
#include "textfile/TextFileFailure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>

TEST(MemoText, LineEndsAndParagraphEnds) {
    struct Case {
        const char* Name;
        std::u16string_view Text;
        std::u16string_view Shown;    // WithNewlineEnds
        std::u16string_view Returned; // InMemoTerms
        std::size_t Longest;
    };
    // Both conversions turn CR LF, CR and LF into one LF. Only InMemoTerms does the same with
    // U+2029, U+FDD0 and U+FDD1, while U+2028 stays in both. The longest line is counted without
    // its end, and those three characters end a line too: a, U+FDD0, bc, U+FDD1 gives 2.
    const Case cases[] = {
        {"cr lf", u"ab\r\nc\r\n", u"ab\nc\n", u"ab\nc\n", 2},
        {"lone cr and lf", u"a\rb\nc", u"a\nb\nc", u"a\nb\nc", 1},
        {"paragraph separator", u"ab\u2029c", u"ab\u2029c", u"ab\nc", 2},
        {"frame marks", u"a\uFDD0bc\uFDD1", u"a\uFDD0bc\uFDD1", u"a\nbc\n", 2},
        {"kept as they are", u"v\u00A0lese\u2028x\t\uFEFF", u"v\u00A0lese\u2028x\t\uFEFF",
         u"v\u00A0lese\u2028x\t\uFEFF", 10},
        {"empty", u"", u"", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithNewlineEnds(c.Text), c.Shown);
        EXPECT_EQ(InMemoTerms(c.Text), c.Returned);
        EXPECT_EQ(LongestMemoLine(c.Text), c.Longest);
    }
}

TEST(TextFileFailure, NamesTheFullPathAndTheReason) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_STREQ(TextFileFailure("a.txt", "Důvod").what(),
                 ("Soubor \"" + cwd + "/a.txt\" nelze otevřít. Důvod").c_str());
    EXPECT_STREQ(TextFileFailure("/x/a.txt", "Důvod").what(), "Soubor \"/x/a.txt\" nelze otevřít. Důvod");
}

// Whatever a step of loading throws comes out as the same kind of message, naming the file.
TEST(LoadingTextFile, EveryFailureNamesTheFile) {
    // Catches ETextFileError alone, so anything that LoadingTextFile let through unconverted would
    // escape and fail the test.
    const auto failure = [](auto Throw) -> std::string {
        try {
            LoadingTextFile("/x/a.txt", Throw);
        } catch (const ETextFileError& e) {
            return e.what();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(failure([] { throw std::bad_alloc(); }),
              "Soubor \"/x/a.txt\" nelze otevřít. Nedostatek paměti");
    // The standard strings throw length_error when asked for more than they can ever hold, so it
    // is reported as lack of memory too.
    EXPECT_EQ(failure([] { throw std::length_error("basic_string"); }),
              "Soubor \"/x/a.txt\" nelze otevřít. Nedostatek paměti");
    EXPECT_EQ(failure([] { throw 42; }), "Soubor \"/x/a.txt\" nelze otevřít. Neznámá chyba");
    // An ETextFileError already carries its finished message and passes unchanged, without a
    // second prefix.
    EXPECT_EQ(failure([] { throw ETextFileError("vlastní"); }), "vlastní");
    EXPECT_EQ(failure([] {}), "nothing thrown");
}
