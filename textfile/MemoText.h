#pragma once
// A decoded text as the memo holds it. The memo stores a paragraph end for every line end and
// also for U+2029 (paragraph separator) and U+FDD0, U+FDD1 (its own frame marks), and hands each
// back as "\n"; it keeps every other character as it is, U+2028 and the no-break space included.

#include <cstddef>
#include <string>
#include <string_view>

// The longest line a text may give the memo, in UTF-16 code units. The memo lays out a line
// whole, in time that grows with the square of the length of a run it cannot break: 32 768
// letters of one word take about 0.15 s and 65 536 about 0.5 s, joined Arabic letters 0.2 s and
// 0.8 s. Teaching texts have lines of a few hundred characters.
inline constexpr std::size_t MaxMemoLineLength = 10000;

constexpr bool EndsMemoParagraph(char16_t Unit) {
    return Unit == u'\n' || Unit == u'\r' || Unit == u'\u2029' || Unit == u'\uFDD0' || Unit == u'\uFDD1';
}

// Text with CR LF line ends as the memo shows it: each CR LF (or lone CR) a "\n".
std::u16string WithNewlineEnds(std::u16string_view Text);

// Text as the memo hands it back: each line end and each other paragraph end a "\n".
std::u16string InMemoTerms(std::u16string_view Text);

// The length in code units of the longest paragraph the memo would hold for Text.
std::size_t LongestMemoLine(std::u16string_view Text);
