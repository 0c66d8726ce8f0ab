/*
 * Makes text of any origin fit to stand in a message. VisibleText walks UTF-16 and VisibleBytes
 * walks UTF-8, and both pass each code point to AppendVisible, which chooses between the
 * character, an escape and U+FFFD. Bytes that NextUtf8 rejects go straight to AppendHex. A
 * backslash in the input is not doubled, so the result is for reading and cannot be turned back
 * with certainty.
 */
#include "textfile/VisibleText.h"

#include "textfile/Utf8.h"

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Writes the highest digit first: 0x202E with four digits takes shifts 12, 8, 4 and 0. Bits above
// the digits asked for are dropped.
void AppendHex(std::string& Out, const char* Prefix, char32_t Value, int Digits) {
    Out += Prefix;
    for (int shift = 4 * (Digits - 1); shift >= 0; shift -= 4)
        Out += HexDigits[(Value >> shift) & 0xFu];
}

// The C0 and C1 controls and DEL, and the characters that steer the layout of the text around
// them: line and paragraph separators, the bidirectional marks, embeddings, overrides and
// isolates, and the byte-order mark.
bool IsControl(char32_t Point) {
    // Tab, CR and LF count as well, so a shown value stays on one line.
    return Point < 0x20 || (Point >= 0x7F && Point <= 0x9F) || Point == 0x200E || Point == 0x200F ||
           (Point >= 0x2028 && Point <= 0x202E) || (Point >= 0x2066 && Point <= 0x2069) || Point == 0xFEFF;
}

// Does not check C; AppendVisible replaces surrogates and values past U+10FFFF beforehand.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

bool IsHighSurrogate(char32_t Unit) {
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t Unit) {
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

} // namespace

void AppendVisible(std::string& Out, char32_t Point) {
    // NUL is tested first, or it would come out as "\x00". Four digits suffice for the other
    // controls, the highest being U+FEFF.
    if (Point == 0)
        Out += "\\0";
    else if (Point < 0x100 && IsControl(Point))
        AppendHex(Out, "\\x", Point, 2);
    else if (IsControl(Point))
        AppendHex(Out, "\\u", Point, 4);
    else if (IsHighSurrogate(Point) || IsLowSurrogate(Point) || Point > 0x10FFFF)
        AppendUtf8(Out, 0xFFFD);
    else
        AppendUtf8(Out, Point);
}

std::string VisibleText(std::u16string_view Text, std::size_t MaxCharacters) {
    std::string out;
    std::size_t i = 0;
    for (std::size_t shown = 0; i < Text.size() && shown < MaxCharacters; ++shown) {
        char32_t c = Text[i++];
        if (IsHighSurrogate(c) && i < Text.size() && IsLowSurrogate(Text[i]))
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[i++] - 0xDC00u);
        AppendVisible(out, c);
    }
    // Units are left only when the limit stopped the loop, so a text of exactly MaxCharacters gets
    // no "…".
    if (i < Text.size())
        out += "…";
    return out;
}

std::string VisibleBytes(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (std::size_t at = 0; at < Bytes.size();) {
        const std::size_t start = at;
        if (const std::optional<char32_t> point = NextUtf8(Bytes, at)) {
            AppendVisible(out, *point);
            continue;
        }
        // NextUtf8 may reject several bytes at once, and each is written: E2 82 41 shows as
        // "\xe2\x82A".
        for (std::size_t k = start; k < at; ++k)
            AppendHex(out, "\\x", static_cast<unsigned char>(Bytes[k]), 2);
    }
    return out;
}
