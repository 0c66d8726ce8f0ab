#pragma once
// Conversions between the text of the window's fields and doubles.
//
// Reading always takes the point as the decimal mark; writing uses the separator the caller
// passes (the user's regional setting). Nothing here touches the C locale: Qt switches it to
// the user's locale, so strtod, printf and streams would read and write commas.

#include "model/ExtendedChoice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ScanResult {
    ExtendedReal Value;
    std::int32_t ErrorPos; // 0 on success, else 1-based position (length + 1 when the text ended early)
    std::int32_t MantissaDigits;
};
ScanResult ScanNumber(std::u16string_view Text);

enum class ParseStatus { Accepted, Rejected, Overflow };
struct ParseOutcome {
    ParseStatus Status;
    double Value;
};
// One retry replaces the offending character by a point, but only when it is a comma or the
// given separator, so that a shown "2,5" can be saved again; any other stray character, and a
// text without a digit in its mantissa, is Rejected. A value beyond the double range is
// Overflow, except the shown form of the largest double (1.79769313486232E308), which reads
// back as that double.
ParseOutcome ParseNumber(std::u16string_view Text, char16_t DecimalSeparator);

// General format with 15 significant digits: fixed from 0.0001 to below 1E15, else scientific.
std::u16string FormatNumber(double Value, char16_t DecimalSeparator);
// The same with fewer significant digits (1 … 15, 15 and more as FormatNumber): fixed from 0.0001
// up to below 10^Digits, else scientific with an E; no trailing zeros.
std::u16string FormatDigits(double Value, char16_t Separator, int Digits);

// A count as the program's messages write it, thousands set apart by a no-break space: "10 000".
std::u16string FormatCount(std::size_t Count);

// The form Czech words take after a count: One after 1, Few after 2 to 4, Many after 0 and 5 or
// more ("1 položka", "3 položky", "5 položek"). Any text type: the window's QString and plain
// std::u16string alike.
template <typename TText> TText CzechForm(std::size_t N, TText One, TText Few, TText Many) {
    return N == 1 ? One : (N >= 2 && N <= 4 ? Few : Many);
}
