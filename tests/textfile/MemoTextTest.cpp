/*
 * Checks the memo's text conversions against a table, then the wording of load failures. Expected
 * messages are built with FullSystemPath, so they hold in whichever folder the tests run. The last
 * test throws from inside LoadingTextFile and compares the message that comes out.
 */
#include "textfile/MemoText.h"
#include "textfile/TextFileFailure.h"

#include "tests/textfile/SystemTerms.h"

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
    // Longest counts UTF-16 units between line ends. U+2029 and the frame marks end a line, U+2028
    // does not: the "kept" row is one line of 10.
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
    for (const char* path : {"a.txt", "/x/a.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(TextFileFailure(path, "Důvod").what(),
                  "Soubor \"" + FullSystemPath(path) + "\" nelze otevřít. Důvod");
    }
    // Checks the helper by itself, as the expectation above relies on it.
    EXPECT_EQ(FullSystemPath("a.txt"), (std::filesystem::current_path() / "a.txt").make_preferred().string());
}

// Whatever a step of loading throws comes out as the same kind of message, naming the file.
TEST(LoadingTextFile, EveryFailureNamesTheFile) {
    // An exception of another type escapes the lambda and fails the test.
    const auto failure = [](auto Throw) -> std::string {
        try {
            LoadingTextFile("/x/a.txt", Throw);
        } catch (const ETextFileError& e) {
            return e.what();
        }
        return "nothing thrown";
    };
    const std::string named = "Soubor \"" + FullSystemPath("/x/a.txt") + "\" nelze otevřít. ";
    EXPECT_EQ(failure([] { throw std::bad_alloc(); }), named + "Nedostatek paměti");
    // The exception's own text is dropped in favour of the out-of-memory reason.
    EXPECT_EQ(failure([] { throw std::length_error("basic_string"); }), named + "Nedostatek paměti");
    EXPECT_EQ(failure([] { throw 42; }), named + "Neznámá chyba");
    // Already a finished message, so it passes unchanged, without a second prefix.
    EXPECT_EQ(failure([] { throw ETextFileError("vlastní"); }), "vlastní");
    EXPECT_EQ(failure([] {}), "nothing thrown");
}
