/*
 * Checks both directions between typed text and doubles. ScanNumber is tested for error positions
 * and extended values, ParseNumber for its status and double under a given decimal separator,
 * FormatNumber for its form with up to 15 digits, and FormatCount for digit grouping. Tables of
 * named cases feed most of the loops, with expected doubles mostly in hexadecimal so that no
 * decimal rounding enters the expectation. One randomized test joins the directions: it formats a
 * value, parses the text and compares the result with an independent reader.
 */
#include "model/NumberEntry.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double Max = std::numeric_limits<double>::max();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Turns UTF-16 text into plain chars for failure messages and for std::from_chars. Anything
// outside ASCII becomes '?', so two different non-ASCII characters are equal after narrowing.
std::string Narrow(std::u16string_view Text) {
    std::string out;
    for (char16_t c : Text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::uint64_t Bits(double Value) {
    std::uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    return bits;
}

// A long double literal of at most 64 significant bits as the scan's type. Where long double is
// wider than the x87 format such a literal is still exact, and so is this conversion.
ExtendedReal Scanned(long double Literal) {
#ifdef REGRESE_NATIVE_EXTENDED
    return Literal;
#else
    // Zero is handled apart because frexp returns a fraction of 0 for it, which would give a
    // significand without its top bit set. The sign is kept for -0.
    if (Literal == 0)
        return std::signbit(Literal) ? -0.0 : 0.0;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(Literal), &exponent);
    // The fraction lies in [0.5, 1), so scaling by 2^64 gives an integer with its top bit set. For
    // 2.5, frexp gives 0.625 and exponent 2: the significand is 0xA000000000000000, and the
    // exponent passed on is 1, as 2.5 = 1.25 * 2^1.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const ExtendedReal magnitude = MakeExtended(significand, exponent - 1);
    return std::signbit(Literal) ? -magnitude : magnitude;
#endif
}

// Exact comparison that also tells -0 from +0.
::testing::AssertionResult SameDouble(double Expected, double Actual) {
    if (Bits(Expected) == Bits(Actual))
        return ::testing::AssertionSuccess();
    // to_chars writes no terminator. It may use 39 of the 40 chars, so the zero stored at its end
    // pointer still fits. Hexadecimal shows every bit of the value, where rounded decimals could
    // look the same.
    char e[40], a[40];
    *std::to_chars(e, e + 39, Expected, std::chars_format::hex).ptr = 0;
    *std::to_chars(a, a + 39, Actual, std::chars_format::hex).ptr = 0;
    return ::testing::AssertionFailure() << "expected " << e << ", got " << a;
}

// One text and what the scan must report for it. ErrorPos counts characters from 1, and 0 means
// the whole text was read. Text that ends too early is reported one past its end: "1e" has two
// characters and gives 3. MantissaDigits counts the digits before the exponent without the point,
// leading zeros included, so "0.1" has 2.
struct ScanCase {
    const char* Name;
    std::u16string_view Text;
    std::int32_t ErrorPos;
    long double Value; // checked when ErrorPos is 0
    std::int32_t MantissaDigits;
};

// The scan is stricter than ParseNumber in some ways and looser in others. A comma or a trailing
// space is an error here, though ParseNumber accepts both. A lone point or a bare exponent reads
// as zero here, though ParseNumber rejects it; the count of 0 mantissa digits tells these from a
// typed zero.
constexpr ScanCase ScanCases[] = {
    {"point decimal", u"2.5", 0, 0x1.4p+1L, 2},
    {"leading space, sign, exponent", u" -1.5E+3", 0, -0x1.77p+10L, 2},
    {"trailing point", u"12.", 0, 0x1.8p+3L, 2},
    {"leading point", u".5", 0, 0x1p-1L, 1},
    {"lone point reads as zero", u".", 0, 0.0L, 0},
    {"exponent without mantissa reads as zero", u"e5", 0, 0.0L, 0},
    {"one tenth rounded once in extended", u"0.1", 0, 0x1.999999999999999ap-4L, 2},
    {"comma", u"2,5", 2, 0, 0},
    {"space after the number", u"7 ", 2, 0, 0},
    {"second point", u"1.2.3", 4, 0, 0},
    {"dollar", u"$10", 1, 0, 0},
    {"empty", u"", 1, 0, 0},
    {"spaces only", u"   ", 4, 0, 0},
    {"lone minus", u"-", 2, 0, 0},
    {"exponent without digits", u"1e", 3, 0, 0},
    {"exponent sign without digits", u"1e+", 4, 0, 0},
    {"letter where the exponent digit belongs", u"1ex", 3, 0, 0},
    {"tab is no space", u"\t7", 1, 0, 0},
    {"no-break space is no space", u"\u00a07", 1, 0, 0},
    {"second sign", u"--5", 2, 0, 0},
};

TEST(ScanNumber, ErrorPositionsAndValues) {
    for (const ScanCase& c : ScanCases) {
        SCOPED_TRACE(c.Name);
        const ScanResult r = ScanNumber(c.Text);
        EXPECT_EQ(r.ErrorPos, c.ErrorPos);
        if (c.ErrorPos == 0) {
            EXPECT_TRUE(r.Value == Scanned(c.Value));
            EXPECT_EQ(r.MantissaDigits, c.MantissaDigits);
        }
    }
}

TEST(ScanNumber, MinusZeroIsNegative) {
    const ScanResult r = ScanNumber(u"-0");
    EXPECT_EQ(r.ErrorPos, 0);
    // The sign needs its own check, since floating-point equality takes -0 and +0 as the same
    // value.
    EXPECT_TRUE(SignBit(r.Value));
}

struct ParseCase {
    const char* Name;
    std::u16string_view Text;
    char16_t Separator;
    ParseStatus Status;
    double Value; // checked when Accepted, sign of zero included
};

constexpr ParseStatus Accepted = ParseStatus::Accepted;
constexpr ParseStatus Rejected = ParseStatus::Rejected;
constexpr ParseStatus Overflow = ParseStatus::Overflow;

// A point is accepted under a comma separator and a comma under a point separator, but another
// mark such as U+066B only when it is the separator passed in. Spaces around the number are
// dropped, spaces inside it are not. At the top of the range, 1.79769313486232E308 lies slightly
// above the largest double yet must be accepted as that double, because FormatNumber shows it that
// way; the next 15-digit value, ending in 233, is an overflow.
constexpr ParseCase ParseCases[] = {
    {"point", u"2.5", u'.', Accepted, 0x1.4p+1},
    {"comma retried in a point locale", u"2,5", u'.', Accepted, 0x1.4p+1},
    {"comma retried in a comma locale", u"2,5", u',', Accepted, 0x1.4p+1},
    {"negative comma", u"-3,25", u',', Accepted, -0x1.ap+1},
    {"comma and exponent", u"1,5e3", u'.', Accepted, 0x1.77p+10},
    {"comma and capital exponent", u"1,5E20", u',', Accepted, 0x1.043561a88293p+67},
    {"leading space", u" 7", u'.', Accepted, 0x1.cp+2},
    {"trailing space", u"7 ", u'.', Accepted, 0x1.cp+2},
    {"two trailing spaces", u"7  ", u'.', Accepted, 0x1.cp+2},
    {"trailing spaces, comma", u"7,5  ", u',', Accepted, 0x1.ep+2},
    {"spaces both sides", u" -7  ", u'.', Accepted, -0x1.cp+2},
    {"trailing point", u"12.", u'.', Accepted, 0x1.8p+3},
    {"leading point", u".5", u',', Accepted, 0x1p-1},
    {"minus zero", u"-0", u'.', Accepted, -0.0},
    {"underflow to zero", u"1e-400", u'.', Accepted, 0.0},
    {"subnormal", u"4.94065645841247E-324", u'.', Accepted, 0x0.0000000000001p-1022},
    {"one tenth", u"0.1", u'.', Accepted, 0x1.999999999999ap-4},
    {"15 digits read as shown", u"0.123456789012346", u'.', Accepted, 0x1.f9add3746f676p-4},
    {"largest double in full", u"1.7976931348623157e308", u'.', Accepted, Max},
    {"largest double as shown", u"1.79769313486232E308", u'.', Accepted, Max},
    {"largest double as shown, negative", u"-1,79769313486232E308", u',', Accepted, -Max},
    {"zero with a huge exponent", u"0e6000", u'.', Accepted, 0.0},
    {"own separator retried", u"2\u066b5", u'\u066b', Accepted, 0x1.4p+1},
    {"foreign separator rejected", u"2\u066b5", u',', Rejected, 0},
    {"second comma", u"1,5,3", u',', Rejected, 0},
    {"second point", u"1.2.3", u'.', Rejected, 0},
    {"second point, comma locale", u"1.2.3", u',', Rejected, 0},
    {"empty", u"", u'.', Rejected, 0},
    {"spaces only", u"   ", u'.', Rejected, 0},
    {"lone minus", u"-", u'.', Rejected, 0},
    {"lone E", u"E", u'.', Rejected, 0},
    {"exponent without digits", u"1e", u'.', Rejected, 0},
    {"letter inside", u"2x5", u'.', Rejected, 0},
    {"thousands space", u"1 000", u',', Rejected, 0},
    {"space between digits", u"7 5", u'.', Rejected, 0},
    {"space before a trailing space", u"7 5 ", u',', Rejected, 0},
    {"dollar", u"$10", u'.', Rejected, 0},
    {"hexadecimal", u"0x10", u'.', Rejected, 0},
    {"double plus", u"++5", u'.', Rejected, 0},
    {"double minus", u"--5", u'.', Rejected, 0},
    {"lone x", u"x", u'.', Rejected, 0},
    {"two letters", u"ab", u'.', Rejected, 0},
    {"lone comma", u",", u',', Rejected, 0},
    {"lone point", u".", u'.', Rejected, 0},
    {"signed lone point", u"-.", u'.', Rejected, 0},
    {"exponent without mantissa", u"e5", u'.', Rejected, 0},
    {"too large", u"1e400", u'.', Overflow, 0},
    {"too large, negative", u"-1e400", u'.', Overflow, 0},
    {"next shown value above the largest double", u"1.79769313486233E308", u'.', Overflow, 0},
    {"decimal scale beyond the extended range", u"1e6000", u'.', Overflow, 0},
};

TEST(ParseNumber, Outcomes) {
    for (const ParseCase& c : ParseCases) {
        SCOPED_TRACE(c.Name);
        const ParseOutcome r = ParseNumber(c.Text, c.Separator);
        EXPECT_EQ(r.Status, c.Status);
        // Both statuses are tested so that a wrong outcome is reported once, by the check above,
        // and Value is compared only when there is one.
        if (c.Status == Accepted && r.Status == Accepted) {
            EXPECT_TRUE(SameDouble(c.Value, r.Value));
        }
    }
}

TEST(ParseNumber, LongDigitStringsStayFinite) {
    // Thousands of digits neither overflow the accumulator nor lose the scale.
    const std::u16string zeros(5000, u'0');
    // Text owns its characters here: the strings are concatenated at run time, and a view like the
    // one in ParseCase would dangle. The two overflow cases lie on either side of the x87 extended
    // limit of about 1.2e4932: 1e400 fits there and is too large only for a double, while 1e5000
    // exceeds both.
    struct Case {
        const char* Name;
        std::u16string Text;
        ParseStatus Status;
        double Value;
    } cases[] = {
        {"one and 5000 zeros, scaled back", u"1" + zeros + u"e-5000", Accepted, 0x1p+0},
        {"5000 zeros then one", u"0." + zeros + u"1", Accepted, 0.0},
        {"one and 5000 zeros", u"1" + zeros, Overflow, 0},
        {"one and 400 zeros", u"1" + std::u16string(400, u'0'), Overflow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ParseOutcome r = ParseNumber(c.Text, u'.');
        EXPECT_EQ(r.Status, c.Status);
        if (c.Status == Accepted) {
            EXPECT_TRUE(SameDouble(c.Value, r.Value));
        }
    }
}

struct FormatCase {
    const char* Name;
    double Value;
    std::u16string_view WithPoint;
    std::u16string_view WithComma;
};

// Plain notation covers magnitudes from 0.0001 to below 1E15, and the choice depends on the
// rounded value. 0x1.c6bf52633ffffp+49 is 999999999999999.875, below the limit, but at 15 digits
// it becomes 1E15 and takes the exponent form. Likewise the double just under 0.0001 rounds up to
// it and stays plain. The sign of zero is not shown.
constexpr FormatCase FormatCases[] = {
    {"2.5", 0x1.4p+1, u"2.5", u"2,5"},
    {"-1", -0x1p+0, u"-1", u"-1"},
    {"1E15 - 1", 0x1.c6bf52633fff8p+49, u"999999999999999", u"999999999999999"},
    {"1E15", 0x1.c6bf52634p+49, u"1E15", u"1E15"},
    {"1.234567890123456E15", 0x1.18b54f22aebp+50, u"1.23456789012346E15", u"1,23456789012346E15"},
    {"0.0001", 0x1.a36e2eb1c432dp-14, u"0.0001", u"0,0001"},
    {"0.00012", 0x1.f75104d551d69p-14, u"0.00012", u"0,00012"},
    {"0.00001", 0x1.4f8b588e368f1p-17, u"1E-5", u"1E-5"},
    {"1/3", 0x1.5555555555555p-2, u"0.333333333333333", u"0,333333333333333"},
    {"2/3", 0x1.5555555555555p-1, u"0.666666666666667", u"0,666666666666667"},
    {"-2.5E-7", -0x1.0c6f7a0b5ed8dp-22, u"-2.5E-7", u"-2,5E-7"},
    {"1.5E20", 0x1.043561a88293p+67, u"1.5E20", u"1,5E20"},
    {"zero", 0.0, u"0", u"0"},
    {"minus zero", -0.0, u"0", u"0"},
    {"infinity", Inf, u"INF", u"INF"},
    {"minus infinity", -Inf, u"-INF", u"-INF"},
    {"not a number, sign ignored", -std::numeric_limits<double>::quiet_NaN(), u"NAN", u"NAN"},
    {"more than 15 digits", 0x1.f9add3746f65fp-4, u"0.123456789012346", u"0,123456789012346"},
    // 6113179168.75333499908... rounds to 6113179168.75333500 at 18 digits, then up.
    {"18 digits first, then 15", 0x1.6c5fb620c0da9p+32, u"6113179168.75334", u"6113179168,75334"},
    {"a tie at the 16th digit goes up", 0x1.def9248e648p+37, u"257146786252.563", u"257146786252,563"},
    {"rounding carries into 1E15", 0x1.c6bf52633ffffp+49, u"1E15", u"1E15"},
    {"rounding carries into 0.0001", 0x1.a36e2eb1c432cp-14, u"0.0001", u"0,0001"},
    {"zeros stand in for missing digits", 0x1.2a05f2p+33, u"10000000000", u"10000000000"},
    {"largest double", Max, u"1.79769313486232E308", u"1,79769313486232E308"},
    {"smallest subnormal", 0x0.0000000000001p-1022, u"4.94065645841247E-324", u"4,94065645841247E-324"},
};

TEST(FormatNumber, GeneralFormatWith15Digits) {
    for (const FormatCase& c : FormatCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Narrow(FormatNumber(c.Value, u'.')), Narrow(c.WithPoint));
        EXPECT_EQ(Narrow(FormatNumber(c.Value, u',')), Narrow(c.WithComma));
    }
}

// The double nearest the number a shown text stands for, read with a correctly rounding
// reader; the largest double stands in for the shown form just beyond it.
double NearestTo(std::u16string_view Shown, char16_t Separator) {
    std::string text = Narrow(Shown);
    // std::from_chars accepts only a point as decimal mark.
    for (char& c : text)
        if (c == static_cast<char>(Separator))
            c = '.';
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // On a range error from_chars leaves value at 0. Very large texts contain "E3", as in E308,
    // while very small ones contain "E-3", so only the large ones are replaced by the largest
    // double with the text's sign.
    if (r.ec == std::errc::result_out_of_range && text.find("E3") != std::string::npos)
        value = text[0] == '-' ? -Max : Max;
    return value;
}

// Allows the neighbouring double on either side, since a number rounded first to extended and then
// to double can differ in the last bit from one rounded once. Zeros match whatever their sign.
bool WithinOneBit(double Expected, double Actual) {
    return Actual == Expected || Actual == std::nextafter(Expected, Inf) ||
           Actual == std::nextafter(Expected, -Inf);
}

TEST(FormatNumber, EveryShownValueReadsBack) {
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937_64 random(20261215);
    const double special[] = {Max, -Max, 0x1p-1022, 0x0.0000000000001p-1022, 1e15, 1e-4, 0.1, -0.0};
    for (int i = 0; i < 200000; ++i) {
        double value;
        if (i < static_cast<int>(std::size(special))) {
            value = special[i];
        } else {
            // Random bit patterns spread the values over all exponents, subnormals included, which
            // a uniform range would hardly reach. Infinities and NaNs are skipped because their
            // texts are not numbers to parse.
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        }
        for (char16_t separator : {u'.', u','}) {
            const std::u16string shown = FormatNumber(value, separator);
            const ParseOutcome back = ParseNumber(shown, separator);
            // The expectation comes from the shown text and not from value: 15 digits need not
            // identify a double, so 1/3, shown as 0.333333333333333, rightly reads back as a
            // slightly different number.
            const double expected = NearestTo(shown, separator);
            if (back.Status != ParseStatus::Accepted || !WithinOneBit(expected, back.Value)) {
                ADD_FAILURE() << Narrow(shown) << " read back as " << back.Value;
                // Stops at the first failure, so that one systematic error does not produce a
                // message for each value.
                return;
            }
        }
    }
}

// Counts in messages: a no-break space between each three digits from the right.
TEST(FormatCount, ThousandsSetApart) {
    // 999 and 1000 lie on either side of the first separator, and 10000 shows that the leading
    // group may be shorter than three digits.
    const struct Case {
        std::size_t Count;
        std::u16string_view Shown;
    } cases[] = {
        {0, u"0"},
        {999, u"999"},
        {1000, u"1\u00a0000"},
        {10000, u"10\u00a0000"},
        {1234567, u"1\u00a0234\u00a0567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(FormatCount(c.Count), c.Shown);
    }
}

} // namespace
