/*
 * Turns the bytes of a file into UTF-16 text and back, and words the messages about files.
 * DecodeTextBytes chooses a decoder from the leading bytes, and every decoder feeds one
 * TTextWriter, which alone settles the line ends. NextUtf8 is the single step by which UTF-8 is
 * read, and it reports ill-formed input without stopping the caller. Reading from the disk is left
 * to ReadRegularFile; running out of memory there is turned into the same kind of error as its
 * other failures.
 */
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"
#include "textfile/Utf8.h"
#include "textfile/VisibleText.h"

#include "textfile/SystemFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

namespace {

// ---- Decoding

constexpr char16_t Replacement = u'\uFFFD';

// Collects the decoded text and writes every line end as CR LF.
class TTextWriter {
public:
    explicit TTextWriter(std::size_t Expected) { Text.reserve(Expected); }

    // A CR writes the whole CR LF at once and an LF right after it is swallowed, so CR LF LF gives
    // two line ends and LF CR also gives two.
    void Put(char16_t Unit) {
        const bool afterCr = AfterCr;
        AfterCr = Unit == u'\r';
        if (Unit == u'\r' || (Unit == u'\n' && !afterCr))
            Text += u"\r\n";
        else if (Unit != u'\n')
            Text += Unit;
    }

    // A point past U+FFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    void PutCodePoint(char32_t Point) {
        if (Point < 0x10000) {
            Put(static_cast<char16_t>(Point));
        } else {
            Point -= 0x10000;
            Put(static_cast<char16_t>(0xD800 + (Point >> 10)));
            Put(static_cast<char16_t>(0xDC00 + (Point & 0x3FF)));
        }
    }

    // Starts again from nothing, keeping the room reserved.
    void Restart() {
        // The flag must go with the text: had the abandoned pass stopped just after a CR, a
        // leading LF in the next pass would be lost.
        Text.clear();
        AfterCr = false;
    }

    std::u16string Text;

private:
    // Kept between calls, because the two halves of a CR LF arrive in separate calls of Put.
    bool AfterCr = false;
};

// Decodes UTF-8 into Out; false at the first ill-formed sequence when Strict.
bool DecodeUtf8(std::string_view Bytes, TTextWriter& Out, bool Strict) {
    std::size_t at = 0;
    while (at < Bytes.size()) {
        // NextUtf8 moves at forward even when it fails, so the loop ends and each rejected stretch
        // gives one U+FFFD. After a strict failure Out still holds what came before it.
        if (const std::optional<char32_t> point = NextUtf8(Bytes, at))
            Out.PutCodePoint(*point);
        else if (Strict)
            return false;
        else
            Out.Put(Replacement);
    }
    return true;
}

// Bytes must begin after the byte-order mark. A surrogate is kept only as part of a pair, so the
// result is valid UTF-16.
void DecodeUtf16(std::string_view Bytes, bool BigEndian, TTextWriter& Out) {
    const auto unitAt = [&](std::size_t I) {
        const auto first = static_cast<unsigned char>(Bytes[I]);
        const auto second = static_cast<unsigned char>(Bytes[I + 1]);
        // The bytes 41 01 are 0x0141 in little-endian order and 0x4101 in big-endian.
        return static_cast<char16_t>(BigEndian ? (first << 8) | second : (second << 8) | first);
    };
    const auto isHigh = [](char16_t U) { return U >= 0xD800 && U <= 0xDBFF; };
    const auto isLow = [](char16_t U) { return U >= 0xDC00 && U <= 0xDFFF; };
    const std::size_t units = Bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(2 * i);
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // becomes U+FFFD.
        if (isHigh(unit) && i + 1 < units && isLow(unitAt(2 * i + 2))) {
            Out.Put(unit);
            // Steps over the low half, which would otherwise be met again as a lone surrogate.
            Out.Put(unitAt(2 * ++i));
        } else {
            Out.Put(isHigh(unit) || isLow(unit) ? Replacement : unit);
        }
    }
    // An odd last byte is half a unit; it leaves a mark instead of vanishing.
    if (Bytes.size() % 2 != 0)
        Out.Put(Replacement);
}

// windows-1250 from 0x80 up; the five bytes the code page leaves undefined (0x81, 0x83, 0x88,
// 0x90, 0x98) pass through as the C1 controls of the same number, as Qt's decoder has it.
constexpr std::array<char16_t, 128> Windows1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Cannot fail, since each byte has a unit; that is why it can serve as the last resort.
void DecodeWindows1250(std::string_view Bytes, TTextWriter& Out) {
    for (const char c : Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // 0x9A has index 0x1A in the table, which holds U+0161. The byte has to be unsigned here,
        // as a negative char would pass for ASCII.
        Out.Put(byte < 0x80 ? char16_t{byte} : Windows1250[byte - 0x80u]);
    }
}

} // namespace

// At must be less than Bytes.size(), as the lead byte is read without a check.
std::optional<char32_t> NextUtf8(std::string_view Bytes, std::size_t& At) {
    const auto lead = static_cast<unsigned char>(Bytes[At++]);
    if (lead < 0x80)
        return lead;
    std::size_t length = 0;
    char32_t point = 0;
    // The second byte's range rules out overlong forms, surrogates and points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A continuation byte, 0xC0, 0xC1 or anything from 0xF5 up cannot start a sequence. At is
        // already past it.
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (At == Bytes.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(Bytes[At]);
        // The offending byte is not consumed, because it may start the next character: E2 82 41
        // fails with At on 41, which is then read as "A".
        if (next < low || next > high)
            return std::nullopt;
        // Each continuation byte adds six bits: C5 A1 starts with 5 and gives 0x140 | 0x21,
        // U+0161.
        point = (point << 6) | (next & 0x3Fu);
        ++At;
        // Only the second byte has a narrowed range; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return point;
}

std::string FullPath(const std::string& Path) {
    // Through char8_t, so that the path stays UTF-8 also where the narrow encoding is a code page.
    std::error_code error;
    const std::filesystem::path full =
        std::filesystem::absolute(std::filesystem::path(std::u8string(Path.begin(), Path.end())), error);
    // A message still needs some name, so the path as given serves when it cannot be made
    // absolute.
    if (error)
        return Path;
    const std::u8string text = full.u8string();
    return {text.begin(), text.end()};
}

std::string ShownPath(const std::string& Path) {
    // Escaping comes last, so that the folders FullPath adds are made visible too.
    return VisibleBytes(FullPath(Path));
}

// Only Path is escaped; What and Reason go in as they are, and no full stop is added after Reason.
std::string FileMessage(const std::string& Path, std::string_view What, std::string_view Reason) {
    std::string message = "Soubor \"" + ShownPath(Path) + "\" ";
    message += What;
    message += '.';
    if (!Reason.empty()) {
        message += ' ';
        message += Reason;
    }
    return message;
}

ETextFileError TextFileFailure(const std::string& Path, const std::string& Reason) {
    return ETextFileError(FileMessage(Path, "nelze otevřít", Reason));
}

std::string TooLargeReason() {
    // The shift undoes the one in the constant, so the message follows the limit, in whole MiB.
    return "Je větší než " + std::to_string(MaxTextFileBytes >> 20) + " MiB";
}

// An ETextFileError from ReadRegularFile passes through unchanged, as it already names the file.
std::string ReadTextFileBytes(const std::string& Path) {
    try {
        return ReadRegularFile(Path);
    } catch (const std::bad_alloc&) {
        throw TextFileFailure(Path, OutOfMemoryReason);
    }
}

std::string EncodeUtf8(std::u16string_view Text) {
    const auto isHigh = [](char32_t U) { return U >= 0xD800 && U <= 0xDBFF; };
    const auto isLow = [](char32_t U) { return U >= 0xDC00 && U <= 0xDFFF; };
    std::string out;
    // A lower bound: every unit yields at least one byte, a surrogate pair four.
    out.reserve(Text.size());
    const auto put = [&out](char32_t Bits) { out += static_cast<char>(Bits); };
    for (std::size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        if (isHigh(c) && i + 1 < Text.size() && isLow(Text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00u);
        else if (isHigh(c) || isLow(c))
            c = 0xFFFD;
        // The lead byte tells the length and each later byte carries six bits: U+0159 becomes C5
        // 99.
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string DecodeTextBytes(std::string_view Bytes) {
    // A line end may become two units (a lone CR or LF is written CR LF); room for all of them at
    // once keeps a text of blank lines from being copied as it grows.
    const auto ends = static_cast<std::size_t>(
        std::count_if(Bytes.begin(), Bytes.end(), [](char C) { return C == '\r' || C == '\n'; }));
    // Apart from line ends, no decoder writes more units than it reads bytes, so this room is
    // enough for all three.
    TTextWriter out(Bytes.size() + ends);
    if (Bytes.starts_with("\xEF\xBB\xBF")) {
        // The mark has settled the encoding, so a bad sequence becomes U+FFFD and does not lead to
        // windows-1250.
        DecodeUtf8(Bytes.substr(3), out, false);
    } else if (Bytes.starts_with("\xFF\xFE")) {
        DecodeUtf16(Bytes.substr(2), false, out);
    } else if (Bytes.starts_with("\xFE\xFF")) {
        DecodeUtf16(Bytes.substr(2), true, out);
    } else if (!DecodeUtf8(Bytes, out, true)) {
        // The strict pass has already written everything before the bad byte; without this the
        // start of the text would appear twice.
        out.Restart();
        DecodeWindows1250(Bytes, out);
    }
    // Text is a member, so a plain return would copy it.
    return std::move(out.Text);
}
