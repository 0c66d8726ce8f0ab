#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

TEST(PixelMapping, NamedValues) {
    struct Case {
        const char* Name;
        double Value, Scale;
        std::int64_t X, Y;
    };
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
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::int64_t x = PixelX(c.Value, c.Scale), y = PixelY(c.Value, c.Scale);
        EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
        EXPECT_GT(c.Side * x, Far);
        EXPECT_LT(c.Side * y, -Far);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_GT(PixelX(std::numeric_limits<double>::quiet_NaN(), 1), Far);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

} // namespace
