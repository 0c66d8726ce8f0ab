// The class chart's arithmetic: the numbered axes, the snapping of dragged values, S.
#include "chartscale/ChartScale.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>

namespace {

TEST(ChartScale, RangesGetNiceSteps) {
    struct Case {
        const char* Name;
        double Lo, Hi;
        int Ticks;
        double Min, Max, Step;
        int Power;
    } const cases[] = {
        {"1..3 in halves", 1.0, 3.0, 6, 0x1p-1, 0x1.cp+1, 0x1p-1, -1},
        {"0..10 takes a margin and a step of 2", 0.0, 10.0, 6, -2.0, 12.0, 2.0, 0},
        {"negative values reach below zero", -7.0, 3.0, 5, -8.0, 4.0, 2.0, 0},
        {"one value gets a span of its own", 5.0, 5.0, 5, 2.0, 8.0, 1.0, 0},
        {"zero alone spans -1..1", 0.0, 0.0, 4, -1.5, 1.5, 0.5, -1},
        {"no values: 0..10", 1.0, 0.0, 5, -2.0, 12.0, 2.0, 0},
        {"large values step by 5e3", 10000.0, 40000.0, 6, 5000.0, 45000.0, 5000.0, 3},
        {"tiny values step by 1e-4", 0x1.a36e2eb1c432dp-14, 0x1.d7dbf487fcb92p-11, 8, 0.0,
         0x1.0624dd2f1a9fcp-10, 0x1.a36e2eb1c432dp-14, -4},
        {"fewer than two ticks asked: two", 0.0, 1.0, 0, -0.5, 1.5, 0.5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAxisScale s = NiceScale(c.Lo, c.Hi, c.Ticks);
        EXPECT_EQ(s.Min, c.Min);
        EXPECT_EQ(s.Max, c.Max);
        EXPECT_EQ(s.Step, c.Step);
        EXPECT_EQ(s.Power, c.Power);
        EXPECT_LE(s.Min, c.Lo <= c.Hi ? c.Lo : 0.0);
        EXPECT_GE(s.Max, c.Lo <= c.Hi ? c.Hi : 10.0);
    }
}

// The ends of the doubles: denormals, spans the doubles barely resolve, values beyond 1e300 and
// the largest double itself. Each axis encloses its values with 2 to 12 strictly increasing ticks,
// labelled with an exponent where plain digits would run to hundreds of zeros.
TEST(ChartScale, ExtremeRangesGetAxesThatEncloseThemWithReadableTicks) {
    constexpr double largest = DBL_MAX;
    const double twoUp = std::nextafter(std::nextafter(1.0, 2.0), 2.0);
    struct Case {
        const char* Name;
        double Lo, Hi;
        int Ticks;
        std::u16string First, Last;
        std::size_t Count;
    } const cases[] = {
        {"the smallest denormal alone", 0x1p-1074, 0x1p-1074, 6, u"0", u"5·10⁻³²³", 2},
        {"all below 4e-308", 1e-310, 3e-308, 6, u"\u22125·10⁻³⁰⁹", u"3,5·10⁻³⁰⁸", 9},
        {"zero and 1e-308", 0.0, 1e-308, 6, u"\u22122·10⁻³⁰⁹", u"1,2·10⁻³⁰⁸", 8},
        {"a span of 1e-310 at 1e-300", 1e-300, 1e-300 + 1e-310, 6, u"9,9999999998·10⁻³⁰¹",
         u"1,00000000012·10⁻³⁰⁰", 8},
        {"1e301 alone", 1e301, 1e301, 6, u"4·10³⁰⁰", u"1,6·10³⁰¹", 7},
        {"all beyond 1e300", 2e300, 3e300, 6, u"1,8·10³⁰⁰", u"3,2·10³⁰⁰", 8},
        {"the largest double alone", largest, largest, 6, u"8·10³⁰⁷", u"1,6·10³⁰⁸", 5},
        {"the whole range", -largest, largest, 6, u"\u22121,5·10³⁰⁸", u"1,5·10³⁰⁸", 7},
        {"two ulps above 1", 1.0, twoUp, 6, u"1,000000000000000", u"1,000000000000002", 2},
        {"one ulp above 0.1", 0.1, std::nextafter(0.1, 1.0), 6, u"0,1000000000000000", u"0,1000000000000002",
         2},
        {"millionths", 1e-6, 3e-6, 6, u"5·10⁻⁷", u"3,5·10⁻⁶", 7},
        {"forty ticks asked", 0.0, 10.0, 40, u"\u22122", u"12", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAxisScale s = NiceScale(c.Lo, c.Hi, c.Ticks);
        ASSERT_TRUE(std::isfinite(s.Min) && std::isfinite(s.Max) && std::isfinite(s.Step));
        EXPECT_LE(s.Min, c.Lo);
        EXPECT_GE(s.Max, c.Hi);
        const std::vector<double> ticks = TickValues(s);
        ASSERT_EQ(ticks.size(), c.Count);
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_LT(ticks[i - 1], ticks[i]) << i;
        EXPECT_GE(ticks.front(), s.Min);
        EXPECT_LE(ticks.back(), s.Max);
        EXPECT_EQ(TickLabel(ticks.front(), s, u','), c.First);
        EXPECT_EQ(TickLabel(ticks.back(), s, u','), c.Last);
    }
}

TEST(ChartScale, TicksAndLabelsReadAsDecimals) {
    struct Case {
        const char* Name;
        TAxisScale Scale;
        char16_t Separator;
        std::vector<std::u16string> Labels;
    } const cases[] = {
        {"tenths with a comma", {0.0, 0.3, 0x1.999999999999ap-4, -1}, u',', {u"0,0", u"0,1", u"0,2", u"0,3"}},
        {"negative with a minus sign", {-4.0, 2.0, 2.0, 0}, u'.', {u"\u22124", u"\u22122", u"0", u"2"}},
        {"fifties", {-50.0, 50.0, 50.0, 1}, u',', {u"\u221250", u"0", u"50"}},
        // Thousands set apart from five digits on, so that a year stays 2024.
        {"hundred millions",
         {0.0, 6e8, 2e8, 8},
         u',',
         {u"0", u"200\u00a0000\u00a0000", u"400\u00a0000\u00a0000", u"600\u00a0000\u00a0000"}},
        {"years", {2020.0, 2024.0, 2.0, 0}, u',', {u"2020", u"2022", u"2024"}},
        {"tens of thousands",
         {-20000.0, 20000.0, 20000.0, 4},
         u',',
         {u"\u221220\u00a0000", u"0", u"20\u00a0000"}},
        // From a billion up, and below a ten-thousandth, a power of ten.
        {"billions", {0.0, 2e9, 1e9, 9}, u',', {u"0", u"1·10⁹", u"2·10⁹"}},
        {"a power of ten among its steps",
         {9e12, 1.1e13, 1e12, 12},
         u',',
         {u"9·10¹²", u"1·10¹³", u"1,1·10¹³"}},
        {"hundred-thousandths", {0.0, 2e-5, 1e-5, -5}, u'.', {u"0", u"1·10⁻⁵", u"2·10⁻⁵"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<double> ticks = TickValues(c.Scale);
        ASSERT_EQ(ticks.size(), c.Labels.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_EQ(TickLabel(ticks[i], c.Scale, c.Separator), c.Labels[i]);
    }
    // 0.1 + 0.2 would be 0.30000000000000004; each tick is the double nearest its decimal.
    EXPECT_EQ(TickValues({0.0, 0.3, 0x1.999999999999ap-4, -1})[3], 0.3);
}

TEST(ChartScale, DraggedValuesSnapToAHundredthOfTheStep) {
    struct Case {
        const char* Name;
        TAxisScale Scale;
        double Value, Snapped;
    } const cases[] = {
        {"step 1: hundredths", {0.0, 10.0, 1.0, 0}, 2.3478261, 2.35},
        {"step 2: fiftieths", {0.0, 10.0, 2.0, 0}, 2.3478261, 2.34},
        {"step 5: twentieths", {0.0, 50.0, 5.0, 0}, 12.3478261, 12.35},
        {"step 0.1: thousandths", {0.0, 1.0, 0x1.999999999999ap-4, -1}, 0.123456, 0.123},
        {"negative", {-10.0, 10.0, 1.0, 0}, -2.3478261, -2.35},
        {"step 1000: tens", {0.0, 1e4, 1000.0, 3}, 1234.5, 1230.0},
        // A hundredth of the step is finer than the doubles there: the value stays.
        {"among denormals", NiceScale(0x1p-1074, 0x1p-1074, 6), 0x1p-1074, 0x1p-1074},
        // Snapped up, the largest double would overflow: it stays.
        {"the largest double", NiceScale(DBL_MAX, DBL_MAX, 6), DBL_MAX, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SnapToStep(c.Value, c.Scale), c.Snapped);
    }
}

TEST(ChartScale, HandlesSnapToTheShownDigits) {
    struct Case {
        const char* Name;
        int Digits;
        double Value, Snapped;
    } const cases[] = {
        // The axis from 0 to 250 by 50: at 3 digits whole numbers, at 2 tens.
        {"three digits", 3, 123.456, 123.0},
        {"two digits", 2, 123.456, 120.0},
        {"one digit", 1, 123.456, 100.0},
        {"negative", 2, -17.5, -20.0},
        // Finer than a hundredth of the step, the step's hundredth holds.
        {"fifteen digits", 15, 123.456, 123.5},
    };
    const TAxisScale axis{0.0, 250.0, 50.0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SnapToDigits(c.Value, axis, c.Digits), c.Snapped);
    }
    // On an axis to 1 two digits are tenths, each the double nearest its decimal.
    EXPECT_EQ(SnapToDigits(0.333, {0.0, 1.0, 0x1.999999999999ap-4, -1}, 2), 0.3);
}

// The property the chart teaches: no line has a smaller sum of squared deviations than the fit's.
TEST(ChartScale, NoLineBeatsTheFittedOne) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> value(-50.0, 50.0);
    std::normal_distribution<double> nudge(0.0, 1.0);
    auto list = std::make_unique<TItemList>();
    for (int set = 0; set < 40; ++set) {
        *list = TItemList{};
        const int n = 2 + set % 30;
        for (int i = 0; i < n; ++i) {
            list->AddItem();
            list->StoreX(value(random));
            list->StoreY(0.7 * list->X[list->Current] + 3.0 * nudge(random));
        }
        for (bool origin : {false, true}) {
            TFitResult fit{};
            ComputeFit(*list, origin, fit);
            const std::span<const double> x(list->X + 1, static_cast<std::size_t>(n));
            const std::span<const double> y(list->Y + 1, static_cast<std::size_t>(n));
            const double b = origin ? 0.0 : fit.Intercept;
            const double best = SumOfSquares(x, y, fit.Slope, b);
            for (int line = 0; line < 50; ++line) {
                // Lines from far off down to a thousandth of a unit from the fit.
                const double scale = std::pow(10.0, -(line % 4));
                const double a = fit.Slope + scale * nudge(random);
                const double other = origin ? 0.0 : b + scale * nudge(random);
                SCOPED_TRACE(testing::Message() << "set " << set << " line " << line << " origin " << origin);
                EXPECT_LE(best, SumOfSquares(x, y, a, other));
            }
        }
    }
}

TEST(ChartScale, SumOfSquaresOfAKnownSet) {
    const double x[] = {1.0, 2.0, 3.0};
    const double y[] = {2.0, 4.0, 7.0};
    // Deviations from y = 2x: 0, 0, 1; from y = 2x + 1: 1, 1, 0.
    EXPECT_EQ(SumOfSquares(x, y, 2.0, 0.0), 0x1p+0);
    EXPECT_EQ(SumOfSquares(x, y, 2.0, 1.0), 0x1p+1);
    EXPECT_EQ(SumOfSquares({}, {}, 2.0, 1.0), 0.0);
}

} // namespace
