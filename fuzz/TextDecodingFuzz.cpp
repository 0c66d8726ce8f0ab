// Arbitrary bytes through DecodeTextBytes and the memo's terms; aborts when an invariant breaks:
// - the text is valid UTF-16 and every line ends in CR LF (no lone CR, no lone LF);
// - it holds at most two code units per byte (a lone CR or LF becomes two);
// - written back as UTF-8 or UTF-16 LE behind a mark, it decodes to itself;
// - the memo's terms, which the comparison with the memo uses, are the same for the text and
//   for the text the memo is given (its line ends as "\n"), hold no line end but "\n", change
//   nothing when applied again, and see the same longest line.

#include "textfile/MemoText.h"
#include "textfile/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* What, std::string_view Bytes) {
    std::fprintf(stderr, "invariant broken: %s; bytes:", What);
    for (const char c : Bytes)
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool IsHigh(char16_t Unit) {
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}
bool IsLow(char16_t Unit) {
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

// Valid UTF-16 whose only line ends are CR LF.
bool IsWellFormed(std::u16string_view Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t unit = Text[i];
        const bool hasNext = i + 1 < Text.size();
        if (IsHigh(unit) && !(hasNext && IsLow(Text[i + 1])))
            return false;
        if (IsLow(unit) && !(i > 0 && IsHigh(Text[i - 1])))
            return false;
        if (unit == u'\r' && !(hasNext && Text[i + 1] == u'\n'))
            return false;
        if (unit == u'\n' && !(i > 0 && Text[i - 1] == u'\r'))
            return false;
    }
    return true;
}

std::string Utf16LeWithMark(std::u16string_view Text) {
    std::string out = "\xFF\xFE";
    for (const char16_t unit : Text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

bool HoldsNoOtherLineEnd(std::u16string_view Text) {
    for (const char16_t unit : Text)
        if (unit != u'\n' && EndsMemoParagraph(unit))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const std::u16string text = DecodeTextBytes(bytes);
    if (!IsWellFormed(text))
        Fail("not valid UTF-16 with CR LF line ends", bytes);
    if (text.size() > 2 * Size)
        Fail("more than two code units per byte", bytes);
    if (DecodeTextBytes("\xEF\xBB\xBF" + EncodeUtf8(text)) != text)
        Fail("UTF-8 behind a mark does not decode to the same text", bytes);
    if (DecodeTextBytes(Utf16LeWithMark(text)) != text)
        Fail("UTF-16 LE behind a mark does not decode to the same text", bytes);

    const std::u16string compared = InMemoTerms(text);
    if (InMemoTerms(WithNewlineEnds(text)) != compared)
        Fail("the text shown and the text compared differ in the memo's terms", bytes);
    if (!HoldsNoOtherLineEnd(compared))
        Fail("the memo's terms keep a line end other than \\n", bytes);
    if (InMemoTerms(compared) != compared)
        Fail("the memo's terms change when applied again", bytes);
    if (LongestMemoLine(compared) != LongestMemoLine(text))
        Fail("the longest line differs in the memo's terms", bytes);
    return 0;
}
