/*
 * Rewrites line ends as single "\n" units and measures the longest paragraph. Both public rewrites
 * run one shared loop and differ only in which further units they turn into "\n".
 */
#include "textfile/MemoText.h"

#include <algorithm>

namespace {

// Text with each line end, and each other unit for which Ends holds, written as one "\n".
template <typename Predicate> std::u16string WithParagraphEnds(std::u16string_view Text, Predicate Ends) {
    std::u16string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t unit = Text[i];
        // The CR of a CR LF is dropped and its LF writes the one "\n"; "\r\r\n" therefore gives
        // two.
        if (unit == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            continue;
        out += unit == u'\r' || Ends(unit) ? u'\n' : unit;
    }
    return out;
}

} // namespace

std::u16string WithNewlineEnds(std::u16string_view Text) {
    return WithParagraphEnds(Text, [](char16_t) { return false; });
}

std::u16string InMemoTerms(std::u16string_view Text) {
    return WithParagraphEnds(Text, EndsMemoParagraph);
}

std::size_t LongestMemoLine(std::u16string_view Text) {
    std::size_t longest = 0;
    std::size_t length = 0;
    for (const char16_t unit : Text) {
        // A CR LF resets the count twice, which leaves the maximum as it was.
        length = EndsMemoParagraph(unit) ? 0 : length + 1;
        longest = std::max(longest, length);
    }
    return longest;
}
