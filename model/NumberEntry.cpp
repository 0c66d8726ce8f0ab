#include "model/NumberEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// 10^(2^j) for j = 0..12, each rounded to nearest in the extended format. Up to 1e16 they are
// exact, so every power up to 10^27 built from them is exact too.
constexpr ExtendedReal BinaryPowersOfTen[] = {
    MakeExtended(0xa000000000000000, 3),     // 1e1
    MakeExtended(0xc800000000000000, 6),     // 1e2
    MakeExtended(0x9c40000000000000, 13),    // 1e4
    MakeExtended(0xbebc200000000000, 26),    // 1e8
    MakeExtended(0x8e1bc9bf04000000, 53),    // 1e16
    MakeExtended(0x9dc5ada82b70b59e, 106),   // 1e32
    MakeExtended(0xc2781f49ffcfa6d5, 212),   // 1e64
    MakeExtended(0x93ba47c980e98ce0, 425),   // 1e128
    MakeExtended(0xaa7eebfb9df9de8e, 850),   // 1e256
    MakeExtended(0xe319a0aea60e91c7, 1700),  // 1e512
    MakeExtended(0xc976758681750c17, 3401),  // 1e1024
    MakeExtended(0x9e8b3b5dc53d5de5, 6803),  // 1e2048
    MakeExtended(0xc46052028a20979b, 13606), // 1e4096
};
constexpr std::int64_t MaxPowerStep = 4096;

// 10^k for 0 <= k <= MaxPowerStep.
ExtendedReal PowerOfTen(std::int64_t K) {
    ExtendedReal power = 1.0;
    for (int j = 0; K != 0; ++j, K >>= 1)
        if (K & 1)
            power *= BinaryPowersOfTen[j];
    return power;
}

// Digits are accumulated only while the mantissa stays below this bound; further integer digits
// only raise the decimal scale. Below it the accumulation is v := v * 10 + digit exactly as
// written, and a text of thousands of digits cannot overflow the accumulator into infinity
// (or, scaled back down, into not-a-number).
constexpr ExtendedReal AccumulationLimit = MakeExtended(0xd1ba8323fe558c61, 13287); // 1e4000

// Beyond this decimal scale every non-zero mantissa is far outside the double range anyway.
constexpr std::int64_t ScaleLimit = 100000;

// The largest double, 1.7976931348623157E308, is shown as 1.79769313486232E308, which lies
// beyond the double range. Reading that text back as the largest double, rather than failing
// with an overflow, lets every shown value be saved again. The bound sits a little above the
// shown value so that the scan's own rounding cannot push the text over it.
// 1.7976931348623201e308
constexpr ExtendedReal LargestShownMagnitude = MakeExtended(0x8000000000005405, 1024);

bool IsDigit(char16_t C) {
    return C >= u'0' && C <= u'9';
}

ScanResult Failure(std::size_t Index) {
    return {0.0, static_cast<std::int32_t>(Index + 1), 0};
}

ExtendedReal ApplyScale(ExtendedReal Mantissa, std::int64_t Scale) {
    Scale = std::clamp(Scale, -ScaleLimit, ScaleLimit);
    // A negative scale divides by the power (exact up to 10^27) rather than multiplying by a
    // reciprocal that would already be rounded.
    while (Scale > 0 && Mantissa != 0.0 && IsFinite(Mantissa)) {
        const std::int64_t step = std::min(Scale, MaxPowerStep);
        Mantissa *= PowerOfTen(step);
        Scale -= step;
    }
    while (Scale < 0 && Mantissa != 0.0) {
        const std::int64_t step = std::min(-Scale, MaxPowerStep);
        Mantissa /= PowerOfTen(step);
        Scale += step;
    }
    return Mantissa;
}

} // namespace

ScanResult ScanNumber(std::u16string_view Text) {
    const std::size_t n = Text.size();
    std::size_t i = 0;
    while (i < n && Text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (Text[i] == u'+' || Text[i] == u'-')) {
        negative = Text[i] == u'-';
        ++i;
    }
    if (i == n)
        return Failure(n);

    ExtendedReal mantissa = 0.0;
    std::int64_t scale = 0;
    std::int32_t digits = 0;
    auto takeDigit = [&](char16_t C, bool Fraction) {
        if (digits < std::numeric_limits<std::int32_t>::max())
            ++digits;
        if (mantissa < AccumulationLimit) {
            mantissa = mantissa * ExtendedReal(10) + ExtendedReal(C - u'0');
            if (Fraction)
                --scale;
        } else if (!Fraction) {
            ++scale;
        }
    };
    for (; i < n && IsDigit(Text[i]); ++i)
        takeDigit(Text[i], false);
    if (i < n && Text[i] == u'.')
        for (++i; i < n && IsDigit(Text[i]); ++i)
            takeDigit(Text[i], true);

    if (i < n && (Text[i] == u'E' || Text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (Text[i] == u'+' || Text[i] == u'-')) {
            negativeExponent = Text[i] == u'-';
            ++i;
        }
        if (i == n || !IsDigit(Text[i]))
            return Failure(i);
        std::int64_t exponent = 0;
        for (; i < n && IsDigit(Text[i]); ++i)
            if (exponent < ScaleLimit)
                exponent = exponent * 10 + (Text[i] - u'0');
        scale += negativeExponent ? -exponent : exponent;
    }
    if (i < n)
        return Failure(i);

    const ExtendedReal value = ApplyScale(mantissa, scale);
    // The sign comes last, so "-0" is a negative zero.
    return {negative ? -value : value, 0, digits};
}

ParseOutcome ParseNumber(std::u16string_view Text, char16_t DecimalSeparator) {
    // Spaces at the end count as little as those at the start: values pasted from elsewhere often
    // end in one. A space inside a number still ends it.
    while (!Text.empty() && Text.back() == u' ')
        Text.remove_suffix(1);
    ScanResult scan = ScanNumber(Text);
    if (scan.ErrorPos != 0) {
        const auto pos = static_cast<std::size_t>(scan.ErrorPos);
        if (pos > Text.size())
            return {ParseStatus::Rejected, 0.0};
        // Only a decimal comma (typed, or shown by a comma locale) is worth a second reading.
        // Replacing any other character would turn "1 000" into 1 and "0x10" into 0.1.
        const char16_t offending = Text[pos - 1];
        if (offending != u',' && offending != DecimalSeparator)
            return {ParseStatus::Rejected, 0.0};
        std::u16string copy(Text);
        copy[pos - 1] = u'.';
        scan = ScanNumber(copy);
        if (scan.ErrorPos != 0)
            return {ParseStatus::Rejected, 0.0};
    }
    // "e5", "." or "," alone scan as zero but are no number the user meant.
    if (scan.MantissaDigits == 0)
        return {ParseStatus::Rejected, 0.0};
    double value = static_cast<double>(scan.Value);
    if (std::isinf(value)) {
        if (Abs(scan.Value) > LargestShownMagnitude)
            return {ParseStatus::Overflow, 0.0};
        value = std::copysign(std::numeric_limits<double>::max(), value);
    }
    return {ParseStatus::Accepted, value};
}

namespace {

// |Value| as 0.d1...dn * 10^Exponent, n <= 15, dn != 0.
struct TDecimalDigits {
    char Digits[15];
    int Count;
    int Exponent;
};

// Rounds to 18 significant digits first and then cuts to 15, rounding half up on the 16th
// digit. The two roundings differ from one: 6113179168.753334999... becomes
// 6113179168.75333500 and then 6113179168.75334, not ...75333.
TDecimalDigits RoundTo15Digits(double Magnitude) {
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, Magnitude, std::chars_format::scientific, 17);
    // text is "d.ddddddddddddddddde[+-]x..."
    char digits[18];
    digits[0] = text[0];
    std::copy(text + 2, text + 19, digits + 1);
    int exponent = 0;
    const char* p = text + 20;
    const bool negativeExponent = *p == '-';
    for (++p; p < written.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (negativeExponent)
        exponent = -exponent;

    TDecimalDigits out{};
    std::copy(digits, digits + 15, out.Digits);
    out.Exponent = exponent + 1;
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && out.Digits[k] == '9')
            out.Digits[k--] = '0';
        if (k >= 0) {
            ++out.Digits[k];
        } else {
            out.Digits[0] = '1';
            ++out.Exponent;
        }
    }
    out.Count = 15;
    while (out.Count > 1 && out.Digits[out.Count - 1] == '0')
        --out.Count;
    return out;
}

void AppendDecimal(std::u16string& Out, std::int64_t Value) {
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    Out.append(text, written.ptr);
}

} // namespace

std::u16string FormatNumber(double Value, char16_t DecimalSeparator) {
    if (Value == 0.0)
        return u"0";
    if (std::isnan(Value))
        return u"NAN";
    if (std::isinf(Value))
        return Value < 0 ? u"-INF" : u"INF";

    const TDecimalDigits d = RoundTo15Digits(std::fabs(Value));
    const int e = d.Exponent;
    std::u16string out;
    if (Value < 0)
        out += u'-';
    if (e >= -3 && e <= 0) {
        out += u'0';
        out += DecimalSeparator;
        out.append(static_cast<std::size_t>(-e), u'0');
        out.append(d.Digits, d.Digits + d.Count);
    } else if (e >= 1 && e <= 15) {
        for (int k = 0; k < e; ++k)
            out += k < d.Count ? static_cast<char16_t>(d.Digits[k]) : u'0';
        if (d.Count > e) {
            out += DecimalSeparator;
            out.append(d.Digits + e, d.Digits + d.Count);
        }
    } else {
        out += static_cast<char16_t>(d.Digits[0]);
        if (d.Count > 1) {
            out += DecimalSeparator;
            out.append(d.Digits + 1, d.Digits + d.Count);
        }
        out += u'E';
        AppendDecimal(out, e - 1);
    }
    return out;
}

std::u16string FormatCount(std::size_t Count) {
    std::u16string digits;
    for (const char c : std::to_string(Count))
        digits += static_cast<char16_t>(c);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, u'\u00a0');
    return digits;
}

std::u16string FormatDigits(double Value, char16_t Separator, int Digits) {
    if (!std::isfinite(Value) || Digits >= 15)
        return FormatNumber(Value, Separator);
    Digits = std::max(Digits, 1);
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(Value), std::chars_format::scientific, Digits - 1);
    // text is "d.ddde[+-]xx" (or "de[+-]xx" for one digit).
    char* e = std::find(text, written.ptr, 'e');
    std::string digits(1, text[0]);
    if (e - text > 2)
        digits.append(text + 2, e);
    int exponent = 0;
    std::from_chars(*(e + 1) == '+' ? e + 2 : e + 1, written.ptr, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal separator
    std::u16string out;
    if (Value < 0)
        out += u'-';
    if (point >= -3 && point <= 0) {
        out += u'0';
        out += Separator;
        out.append(static_cast<std::size_t>(-point), u'0');
        out.append(digits.begin(), digits.end());
    } else if (point >= 1 && point <= Digits) {
        for (int k = 0; k < point; ++k)
            out += k < count ? static_cast<char16_t>(digits[static_cast<std::size_t>(k)]) : u'0';
        if (count > point) {
            out += Separator;
            out.append(digits.begin() + point, digits.end());
        }
    } else {
        out += static_cast<char16_t>(digits[0]);
        if (count > 1) {
            out += Separator;
            out.append(digits.begin() + 1, digits.end());
        }
        out += u'E';
        char power[8];
        const auto end = std::to_chars(power, power + sizeof power, exponent).ptr;
        out.append(power, end);
    }
    return out;
}
