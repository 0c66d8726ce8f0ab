#pragma once
// Conversions between the text of the window's fields and doubles.

#include <cstdint>
#include <string>
#include <string_view>

struct ScanResult {
    long double Value;
    std::int32_t ErrorPos; // 0 on success, else 1-based position (length + 1 when the text ended early)
    std::int32_t MantissaDigits;
};
ScanResult ScanNumber(std::u16string_view Text);

enum class ParseStatus { Accepted, Rejected, Overflow };
struct ParseOutcome {
    ParseStatus Status;
    double Value;
};
ParseOutcome ParseNumber(std::u16string_view Text, char16_t DecimalSeparator);

std::u16string FormatNumber(double Value, char16_t DecimalSeparator);
