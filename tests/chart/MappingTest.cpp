/*
 * Checks the arithmetic that turns a value and an axis scale into a pixel. PixelX and PixelY are
 * first held to pixels worked out by hand: X is 30 + 300 * value / scale and Y is 150 - 100 *
 * value / scale, rounded to the nearest whole number with ties to even. Values far out of range
 * must then land far off on the proper side without raising a floating-point exception.
 * TPixelMapping, built once per pair of scales, is compared with those two functions, so their
 * tests have to hold first.
 */
#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(PixelMapping, NamedValues) {
    struct Case {
        const char* Name;
        double Value, Scale;
        // 64 bits wide because the last row expects 2147483678, past the largest 32-bit int,
        // 2147483647.
        std::int64_t X, Y;
    };
    // For 2.5 with scale 300, x moves by 2.5, a tie that goes to the even 2, giving 32; y moves by
    // 0.83, which rounds to 1, giving 149.
    const Case cases[] = {
        {"largest value", 3, 3, 330, 50},
        {"zero", 0, 3, 30, 150},
        {"negative zero", -0.0, 3, 30, 150},
        {"a third of the way", 1, 3, 130, 117},
        {"tie 2.5 goes down to 2", 2.5, 300, 32, 149},
        {"tie 3.5 goes up to 4", 3.5, 300, 34, 149},
        {"tie -0.5 goes to 0", -0.5, 300, 30, 150},
        {"tie 0.5 in y goes to 0", 0.5, 100, 32, 150},
        {"tie 1.5 in y goes to 2", 1.5, 100, 34, 148},
        {"negative scale keeps the largest value at the far end", -1, -1, 330, 50},
        {"X = -0.1 with a scale of 1", -0.1, 1, 0, 160},
        {"twice the largest Y", 2, 1, 630, -50},
        {"beyond 2^31, kept whole", 0x1p31, 300, 2147483678, -715827733},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PixelX(c.Value, c.Scale), c.X);
        EXPECT_EQ(PixelY(c.Value, c.Scale), c.Y);
    }
}

TEST(PixelMapping, ValuesBeyondRangeStayFarOffWithoutAFault) {
    // A lower bound, not the exact result, so the functions may choose where out-of-range values
    // stop.
    constexpr std::int64_t Far = std::int64_t{1} << 61;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        double Value, Scale;
        int Side; // +1: far right and far up; -1: far left and far down
    };
    const Case cases[] = {
        {"huge against a tiny scale", 1e300, 1e-300, 1},
        {"negative huge against a tiny scale", -1e300, 1e-300, -1},
        {"beyond 2^62 pixels", 0x1p62, 1, 1},
        {"infinity", inf, 1, 1},
        {"negative infinity", -inf, 1, -1},
        {"largest double over the smallest subnormal", std::numeric_limits<double>::max(),
         std::numeric_limits<double>::denorm_min(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The exception flags are sticky: without clearing them, one row's fault would fail the
        // rows after it.
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::int64_t x = PixelX(c.Value, c.Scale), y = PixelY(c.Value, c.Scale);
        // Converting a double beyond the 64-bit range straight to an integer raises FE_INVALID.
        // Inexact and underflow are left out of the mask, since ordinary rounding sets them.
        EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
        EXPECT_GT(c.Side * x, Far);
        EXPECT_LT(c.Side * y, -Far);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    // Not a number has no side, yet X must still give a definite pixel, far to the right.
    EXPECT_GT(PixelX(std::numeric_limits<double>::quiet_NaN(), 1), Far);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

// The chart maps its markers through TPixelMapping, which takes a shortcut through doubles for most
// values; whatever way a value goes, the pixel must be PixelX's and PixelY's.
TEST(PixelMapping, MappingOfManyItemsAgreesWithPixelXAndPixelY) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        double Scale;
        std::vector<double> Values;
    };
    // The tiny and huge scales still give ordinary pixels: 0x1p518 over 0x1p520 is a quarter, so X
    // is 105 and Y is 125.
    const Case cases[] = {
        {"worked example", 3, {3, 1, 0.5, 2.25, -0.75, 1e-3, 2.999999}},
        {"ties either way", 300, {2.5, 3.5, -0.5, -1.5, 0.5, 1.5, 250.5}},
        {"zero and negative zero", 7, {0.0, -0.0}},
        {"values too small or too large for the shortcut", 1, {0x1p-600, -0x1p-600, 0x1p600, 1e300}},
        {"infinities and not a number", 1, {inf, -inf, nan}},
        {"beyond 2^31 pixels", 1, {0x1p30, -0x1p30, 0x1p40}},
        {"tiny scale", 0x1p-520, {0x1p-520, 0x1p-530}},
        {"huge scale", 0x1p520, {0x1p520, 0x1p518}},
        {"negative scale", -2, {1, -1, 0.01}},
        {"subnormal scale", 0x1p-1070, {0x1p-1070, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPixelMapping map(c.Scale, c.Scale);
        for (const double v : c.Values) {
            SCOPED_TRACE(v);
            EXPECT_EQ(map.X(v), PixelX(v, c.Scale));
            EXPECT_EQ(map.Y(v), PixelY(v, c.Scale));
        }
    }
}

// Values whose quotient lies within a few units in the last place of a half-integer, where double
// and extended rounding part ways, and a spread of ordinary values.
TEST(PixelMapping, MappingAgreesNearHalfIntegersAndAcrossTheField) {
    const double scales[] = {3, 6, 0.1, 7.3, 1e-3, 123456.789};
    for (const double scale : scales) {
        SCOPED_TRACE(scale);
        const TPixelMapping map(scale, scale);
        for (int k = -40; k <= 400; ++k) {
            for (const double span : {300.0, 100.0}) {
                // Puts the pixel offset on k + 0.5: k = 0, scale 3 and span 300 give 0.005, half a
                // pixel in X. The loops below then walk from four doubles under it to four above.
                double v = (k + 0.5) * scale / span;
                for (int i = 0; i < 4; ++i)
                    v = std::nextafter(v, -HUGE_VAL);
                for (int i = 0; i < 9; ++i, v = std::nextafter(v, HUGE_VAL)) {
                    ASSERT_EQ(map.X(v), PixelX(v, scale)) << std::hexfloat << v;
                    ASSERT_EQ(map.Y(v), PixelY(v, scale)) << std::hexfloat << v;
                }
            }
        }
        // A fixed seed with wrapping 32-bit arithmetic repeats the same values on every run. They
        // cover -0.1 to 1.1 of the scale, so X from 0 to 360 and Y from 160 down to 40.
        std::uint32_t state = 7;
        for (int i = 0; i < 20000; ++i) {
            state = state * 1664525u + 1013904223u;
            const double v = (static_cast<double>(state) / 0x1p32 * 1.2 - 0.1) * scale;
            ASSERT_EQ(map.X(v), PixelX(v, scale)) << std::hexfloat << v;
            ASSERT_EQ(map.Y(v), PixelY(v, scale)) << std::hexfloat << v;
        }
    }
}

TEST(PixelMapping, MappingRaisesNoFault) {
    const double values[] = {
        0x1p600, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        1.5,     0.0};
    // Cleared before the constructor, so that the set-up is covered too: the reciprocal of
    // 0x1p-1070 would overflow a double.
    std::feclearexcept(FE_ALL_EXCEPT);
    const TPixelMapping map(1, 0x1p-1070);
    for (const double v : values) {
        map.X(v);
        map.Y(v);
    }
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

} // namespace
