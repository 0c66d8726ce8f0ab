// Arbitrary text through ScanNumber and ParseNumber; aborts when an invariant breaks:
// - ErrorPos lies in 0..length+1;
// - a successful scan with a digit is what ParseNumber accepts (or reports as overflow);
// - an Accepted value is finite, and the text FormatNumber shows for it reads back as the
//   double nearest the shown number (the last bit may differ), with both separators.

#include "model/NumberEntry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

[[noreturn]] void Fail(const char* What, const std::u16string& Text) {
    std::fprintf(stderr, "invariant broken: %s; text:", What);
    for (char16_t c : Text)
        std::fprintf(stderr, " %04x", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

// The first byte chooses how the rest becomes UTF-16: as little-endian pairs, or one byte per
// code unit, which reaches the ASCII syntax far more often.
std::u16string Decode(const std::uint8_t* Data, std::size_t Size) {
    std::u16string text;
    if (Size == 0)
        return text;
    if (Data[0] & 1) {
        for (std::size_t i = 1; i + 1 < Size; i += 2)
            text += static_cast<char16_t>(Data[i] | (Data[i + 1] << 8));
    } else {
        for (std::size_t i = 1; i < Size; ++i)
            text += static_cast<char16_t>(Data[i]);
    }
    return text;
}

// The double nearest the number a shown text stands for, read by a correctly rounding reader;
// the largest double stands in for its own shown form, which lies just beyond it.
double NearestShown(const std::u16string& Shown, char16_t Separator) {
    std::string text;
    for (char16_t c : Shown)
        text += c == Separator ? '.' : static_cast<char>(c);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range &&
        std::abs(std::atoi(text.c_str() + text.find('E') + 1)) > 300)
        value = text[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    else if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        Fail("shown text is no number", Shown);
    return value;
}

bool WithinOneBit(double Expected, double Actual) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return Actual == Expected || Actual == std::nextafter(Expected, inf) ||
           Actual == std::nextafter(Expected, -inf);
}

void CheckRoundTrip(double Value, char16_t Separator) {
    const std::u16string shown = FormatNumber(Value, Separator);
    const ParseOutcome back = ParseNumber(shown, Separator);
    if (back.Status != ParseStatus::Accepted)
        Fail("shown value not accepted", shown);
    if (!WithinOneBit(NearestShown(shown, Separator), back.Value))
        Fail("shown value read back wrongly", shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::u16string text = Decode(Data, Size);
    const auto length = static_cast<std::int64_t>(text.size());

    const ScanResult scan = ScanNumber(text);
    if (scan.ErrorPos < 0 || scan.ErrorPos > length + 1)
        Fail("ErrorPos out of range", text);
    if (scan.ErrorPos == 0 && IsNan(scan.Value))
        Fail("scan gave not-a-number", text);

    for (char16_t separator : {u'.', u','}) {
        const ParseOutcome parsed = ParseNumber(text, separator);
        if (scan.ErrorPos == 0 && scan.MantissaDigits > 0 && parsed.Status == ParseStatus::Rejected)
            Fail("a clean scan was rejected", text);
        if (parsed.Status != ParseStatus::Accepted)
            continue;
        if (!std::isfinite(parsed.Value))
            Fail("accepted value not finite", text);
        CheckRoundTrip(parsed.Value, separator);
    }
    return 0;
}
