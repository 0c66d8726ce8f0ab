#include "stats/Statistics.h"

#include "model/ExtendedChoice.h"
#include "tests/model/ItemLists.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

TStatistics Fitted(const std::vector<TItem>& Items, bool Origin, double Level = DefaultStatisticsLevel) {
    const auto list = MakeList(Items);
    TFitResult fit{};
    ComputeFit(*list, Origin, fit);
    return ComputeStatistics(*list, Origin, fit, Level);
}

std::string Hex(double Value) {
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, Value, std::chars_format::hex).ptr);
}

// How many doubles lie between two finite values of the same sign (0 when the bits agree).
std::uint64_t UlpsApart(double A, double B) {
    const auto a = std::bit_cast<std::int64_t>(A), b = std::bit_cast<std::int64_t>(B);
    return a > b ? static_cast<std::uint64_t>(a - b) : static_cast<std::uint64_t>(b - a);
}

// Exact for a value rounded once from an exact or extended result; a value that passes through a
// square root of a rounded value, or through Boost's distributions, may lie a few doubles away.
void ExpectClose(const char* Name, double Expected, double Actual, std::uint64_t Ulps) {
    if (std::isnan(Expected)) {
        // Not available, or beyond the double range either way: the same kind and sign.
        EXPECT_TRUE(KindOf(Actual) == KindOf(Expected) && std::signbit(Actual) == std::signbit(Expected))
            << Name << ": expected " << Hex(Expected) << " (" << static_cast<int>(KindOf(Expected))
            << "), got " << Hex(Actual) << " (" << static_cast<int>(KindOf(Actual)) << ")";
        return;
    }
    if (std::isinf(Expected) || Expected == 0.0) {
        EXPECT_EQ(Hex(Expected), Hex(Actual)) << Name;
        return;
    }
    EXPECT_LE(UlpsApart(Expected, Actual), Ulps)
        << Name << ": expected " << Hex(Expected) << ", got " << Hex(Actual);
}

// An interval's end a ± t·se, where the two nearly cancel, is measured against the larger of them:
// the distribution's few units in t·se become many in a small end.
double EndTolerance(double Estimate, double Quantile, double Se) {
    const double scale = std::fabs(Estimate) + std::fabs(Quantile * Se);
    return 64 * (std::nextafter(scale, Inf) - scale);
}

void ExpectEnd(const char* Name, double Expected, double Actual, double Tolerance) {
    if (std::isnan(Expected) || std::isnan(Tolerance)) {
        ExpectClose(Name, Expected, Actual, 0);
        return;
    }
    EXPECT_LE(std::fabs(Expected - Actual), Tolerance)
        << Name << ": expected " << Hex(Expected) << ", got " << Hex(Actual);
}

// Rows of ExactStatistics.inc, written by exact_statistics.py beside this file.
struct ExactCase {
    const char* Name;
    bool Origin;
    std::vector<TItem> Items;
    std::int32_t N, Df;
    double A, B, SumX, SumY, SumXY, SumXX, SumYY, D, MeanX, MeanY, Sxx, Syy, Sxy, SdX, SdY, R, Sse, RSquared,
        RSquaredAdj, S, SeA, SeB, TA, TB, PA, PB, TQuantile, CiALo, CiAHi, CiBLo, CiBHi, F, PF;
    struct TResidualRow {
        double Fitted, Residual, Square;
    };
    std::vector<TResidualRow> Residuals;
    struct TPredictionRow {
        double X0, Y, CiLo, CiHi, PiLo, PiHi;
    };
    std::vector<TPredictionRow> Predictions;
};

const ExactCase ExactCases[] = {
#include "tests/stats/ExactStatistics.inc"
};

// Sums, means and SSE are rounded once; a square root of a rounded value adds at most one unit;
// t, F and R² combine two such values. p and the quantile come from Boost.Math's double
// arithmetic (measured: up to 6 units), and a prediction's end where ŷ and the half-width nearly
// cancel magnifies that (measured: up to 48 units).
constexpr std::uint64_t Once = 0, Root = 1, Combined = 2, Distribution = 64;

TEST(Statistics, MatchValuesComputedExactly) {
    for (const ExactCase& c : ExactCases) {
        SCOPED_TRACE(c.Name);
        const TStatistics s = Fitted(c.Items, c.Origin);
        EXPECT_EQ(s.N, c.N);
        EXPECT_EQ(s.Df, c.Df);
        EXPECT_EQ(s.Intercept, !c.Origin);
        struct FieldCase {
            const char* Name;
            double Expected, Actual;
            std::uint64_t Ulps;
        };
        const FieldCase fields[] = {
            {"A", c.A, s.A, Once},
            {"B", c.B, s.B, Once},
            {"SumX", c.SumX, s.SumX, Once},
            {"SumY", c.SumY, s.SumY, Once},
            {"SumXY", c.SumXY, s.SumXY, Once},
            {"SumXX", c.SumXX, s.SumXX, Once},
            {"SumYY", c.SumYY, s.SumYY, Once},
            {"D", c.D, s.D, Once},
            {"MeanX", c.MeanX, s.MeanX, Once},
            {"MeanY", c.MeanY, s.MeanY, Once},
            {"Sxx", c.Sxx, s.Sxx, Once},
            {"Syy", c.Syy, s.Syy, Once},
            {"Sxy", c.Sxy, s.Sxy, Once},
            {"SdX", c.SdX, s.SdX, Root},
            {"SdY", c.SdY, s.SdY, Root},
            {"R", c.R, s.R, Root},
            {"Sse", c.Sse, s.Sse, Once},
            {"RSquared", c.RSquared, s.RSquared, Combined},
            {"RSquaredAdj", c.RSquaredAdj, s.RSquaredAdj, Combined},
            {"S", c.S, s.S, Root},
            {"SeA", c.SeA, s.SeA, Root},
            {"SeB", c.SeB, s.SeB, Root},
            {"TA", c.TA, s.TA, Combined},
            {"TB", c.TB, s.TB, Combined},
            {"PA", c.PA, s.PA, Distribution},
            {"PB", c.PB, s.PB, Distribution},
            {"TQuantile", c.TQuantile, s.TQuantile, Distribution},
            {"F", c.F, s.F, Combined},
            {"PF", c.PF, s.PF, Distribution},
        };
        for (const FieldCase& f : fields)
            ExpectClose(f.Name, f.Expected, f.Actual, f.Ulps);
        const double endA = EndTolerance(c.A, c.TQuantile, c.SeA),
                     endB = EndTolerance(c.B, c.TQuantile, c.SeB);
        ExpectEnd("CiALo", c.CiALo, s.CiALo, endA);
        ExpectEnd("CiAHi", c.CiAHi, s.CiAHi, endA);
        ExpectEnd("CiBLo", c.CiBLo, s.CiBLo, endB);
        ExpectEnd("CiBHi", c.CiBHi, s.CiBHi, endB);
        ASSERT_EQ(s.Residuals.size(), c.Residuals.size());
        for (std::size_t i = 0; i < c.Residuals.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "item " << i + 1);
            ExpectClose("fitted", c.Residuals[i].Fitted, s.Fitted[i], Once);
            ExpectClose("residual", c.Residuals[i].Residual, s.Residuals[i], Once);
            ExpectClose("square", c.Residuals[i].Square, s.ResidualSquares[i], Once);
        }
        for (const ExactCase::TPredictionRow& p : c.Predictions) {
            SCOPED_TRACE("x0 = " + Hex(p.X0));
            const TPrediction got = Predict(s, p.X0);
            ExpectClose("Y", p.Y, got.Y, Once);
            ExpectClose("CiLo", p.CiLo, got.CiLo, Distribution);
            ExpectClose("CiHi", p.CiHi, got.CiHi, Distribution);
            ExpectClose("PiLo", p.PiLo, got.PiLo, Distribution);
            ExpectClose("PiHi", p.PiHi, got.PiHi, Distribution);
        }
    }
}

// Which values a list can support at all. Each row names the values that must be available, a
// letter each: d the standard deviations, r, s, A se(a), B se(b), c the intervals of a, F, a, y the
// prediction; every other checked value must be NaN.
TEST(Statistics, OnlyWhatTheItemsSupportIsAvailable) {
    struct Case {
        const char* Name;
        std::vector<TItem> Items;
        bool Origin;
        double Level;
        std::string Available;
    };
    const Case cases[] = {
        {"no items", {}, false, 0.95, ""},
        // One item: no slope, and nothing known of the error.
        {"one item", {{1, 2}}, false, 0.95, ""},
        // Two items: the line passes through both, so nothing is known of its error.
        {"two items", {{1, 2}, {2, 5}}, false, 0.95, "dray"},
        {"one item through the origin", {{1, 2}}, true, 0.95, "ay"},
        {"two items through the origin", {{1, 2}, {2, 5}}, true, 0.95, "dsAcFay"},
        // No spread in x: no slope; s, b and its error are those of the mean alone.
        {"equal x", {{2, 1}, {2, 3}, {2, 8}}, false, 0.95, "dsB"},
        {"x = 0 through the origin", {{0, 1}, {0, 2}}, true, 0.95, "ds"},
        {"equal y", {{1, 2}, {2, 2}, {3, 2}}, false, 0.95, "dsABcay"},
        {"level 0", {{1, 2}, {2, 3}, {3, 5}}, false, 0.0, "drsABFay"},
        {"level 1", {{1, 2}, {2, 3}, {3, 5}}, false, 1.0, "drsABFay"},
        {"level NaN", {{1, 2}, {2, 3}, {3, 5}}, false, NotAvailable, "drsABFay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto has = [&c](char Letter) { return c.Available.find(Letter) != std::string::npos; };
        const TStatistics s = Fitted(c.Items, c.Origin, c.Level);
        EXPECT_EQ(s.N, static_cast<std::int32_t>(c.Items.size()));
        EXPECT_EQ(!std::isnan(s.SdX), has('d'));
        EXPECT_EQ(!std::isnan(s.R), has('r'));
        EXPECT_EQ(!std::isnan(s.S), has('s'));
        EXPECT_EQ(!std::isnan(s.SeA), has('A'));
        EXPECT_EQ(!std::isnan(s.SeB), has('B'));
        EXPECT_EQ(!std::isnan(s.CiALo) && !std::isnan(s.CiAHi), has('c'));
        EXPECT_EQ(!std::isnan(s.F), has('F'));
        EXPECT_EQ(!std::isnan(s.A), has('a'));
        EXPECT_EQ(s.SlopeUndetermined, !has('a') && !c.Items.empty());
        EXPECT_EQ(s.Fitted.size(), c.Items.size());
        const TPrediction p = Predict(s, 1.5);
        EXPECT_EQ(!std::isnan(p.Y), has('y'));
        EXPECT_EQ(!std::isnan(p.CiLo) && !std::isnan(p.PiHi), has('c'));
    }
}

// With all x equal the statistics are those of the mean alone, as R gives them: b = ȳ,
// df = n − 1, s the standard deviation of y, se(b) = s/√n; the sums are the true ones.
TEST(Statistics, EqualXLeaveTheSlopeUndetermined) {
    const TStatistics s = Fitted({{2.5, 1}, {2.5, 3}, {2.5, 8}, {2.5, 2}, {2.5, 4}, {2.5, 6}}, false);
    EXPECT_TRUE(s.SlopeUndetermined);
    EXPECT_EQ(s.Df, 5);
    EXPECT_EQ(s.SumXX, 37.5);
    EXPECT_EQ(Hex(s.D), "0p+0");
    EXPECT_EQ(s.B, 4.0);
    EXPECT_EQ(s.S, s.SdY);
    EXPECT_EQ(s.RSquared, 0.0);
    EXPECT_TRUE(std::isnan(s.A) && std::isnan(s.TA) && std::isnan(s.PA) && std::isnan(s.F));
}

// Through the origin with all y equal, R² = 1 − SSE/SST is 0/0; the fit's guard gives −1.45e100.
TEST(Statistics, EqualYThroughTheOriginLeaveRSquaredUndefined) {
    const TStatistics s = Fitted({{1, 2}, {2, 2}, {3, 2}}, true);
    EXPECT_TRUE(s.RSquaredUndefined);
    EXPECT_TRUE(std::isnan(s.RSquared));
    EXPECT_EQ(KindOf(s.RSquared), TValueKind::Missing);
    EXPECT_FALSE(std::isnan(s.A));
}

// The same data at any scale give the same ratios, and the rest scaled with them; at 1e-165 the
// squares leave the double range, so the fit's own sums lose the line and the exact one is shown.
TEST(Statistics, ScaleChangesNothingButTheUnits) {
    const std::vector<TItem> items = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 4.5}};
    for (const bool origin : {false, true}) {
        const TStatistics base = Fitted(items, origin);
        for (const double factor : {1e-165, 1e-170, 1e150}) {
            SCOPED_TRACE(testing::Message() << "times " << factor << (origin ? " through the origin" : ""));
            std::vector<TItem> scaled;
            scaled.reserve(items.size());
            for (const TItem& item : items)
                scaled.push_back({item.X * factor, item.Y * factor});
            const TStatistics s = Fitted(scaled, origin);
            const auto same = [](double Expected, double Actual, double Scale) {
                if (std::isnan(Expected))
                    return std::isnan(Actual);
                return std::fabs(Actual / Scale - Expected) <= 1e-12 * std::fabs(Expected);
            };
            const double ratios[][2] = {{base.R, s.R},         {base.RSquared, s.RSquared},
                                        {base.TA, s.TA},       {base.TB, s.TB},
                                        {base.PA, s.PA},       {base.PB, s.PB},
                                        {base.F, s.F},         {base.PF, s.PF},
                                        {base.A, s.A},         {base.SeA, s.SeA},
                                        {base.CiALo, s.CiALo}, {base.CiAHi, s.CiAHi}};
            for (const auto& r : ratios)
                EXPECT_TRUE(same(r[0], r[1], 1.0)) << Hex(r[0]) << " " << Hex(r[1]);
            const double scaledBy[][2] = {{base.B, s.B},         {base.S, s.S},
                                          {base.SeB, s.SeB},     {base.CiBLo, s.CiBLo},
                                          {base.CiBHi, s.CiBHi}, {base.MeanY, s.MeanY}};
            for (const auto& r : scaledBy)
                EXPECT_TRUE(same(r[0], r[1], factor)) << Hex(r[0]) << " " << Hex(r[1]);
            const TPrediction p = Predict(s, 3.5 * factor), q = Predict(base, 3.5);
            EXPECT_TRUE(same(q.Y, p.Y, factor) && same(q.CiLo, p.CiLo, factor) &&
                        same(q.PiHi, p.PiHi, factor));
            // Squares too small for a double say so.
            if (factor < 1.0) {
                EXPECT_EQ(KindOf(s.Sse), TValueKind::Small);
            }
        }
    }
}

// The quantile is taken at the level itself, (1 − L)/2 above it, not at (1 + L)/2 rounded first:
// at 99.9 % and df = 1 it is cot(π·0.0005), 636.619248768719 (exactly, at 50 digits).
TEST(Statistics, QuantileAtTheLevelExactly) {
    EXPECT_LE(UlpsApart(TwoSidedQuantile(0.999, 1), 0x1.3e4f438b2cde5p+9), 1u);
    EXPECT_LE(UlpsApart(TwoSidedQuantile(0.95, 1), 0x1.96993aacc4d1ep+3), 1u);
}

// A p-value below what a double holds reads as a bound: 100 items a hair's breadth from a line.
TEST(Statistics, TinyPValuesAreABound) {
    std::vector<TItem> items;
    items.reserve(100);
    for (int i = 1; i <= 100; ++i)
        items.push_back({static_cast<double>(i), 3.0 * i + (i % 3 == 0 ? 1e-12 : 0.0)});
    const TStatistics s = Fitted(items, false);
    EXPECT_EQ(KindOf(s.PA), TValueKind::Small);
    EXPECT_EQ(KindOf(s.PF), TValueKind::Small);
    EXPECT_GT(s.TA, 1e12) << s.PA << " " << s.Sse;
}

// Equal y: the line is flat and exact; its t is 0/0 for a = 0 and infinite for b.
TEST(Statistics, PerfectFitGivesZeroErrorsAndInfiniteT) {
    const TStatistics s = Fitted({{1, 2}, {2, 2}, {3, 2}}, false);
    EXPECT_EQ(Hex(s.S), "0p+0");
    EXPECT_EQ(Hex(s.SeA), "0p+0");
    EXPECT_TRUE(std::isnan(s.TA));
    EXPECT_EQ(s.TB, Inf);
    EXPECT_EQ(Hex(s.PB), "0p+0");
    EXPECT_EQ(s.CiBLo, 2.0);
    EXPECT_EQ(s.CiBHi, 2.0);
    // Nothing to explain: neither SSE nor SST has anything in it.
    EXPECT_TRUE(std::isnan(s.F));
}

// Changing the level redoes only the quantile and the intervals, with the bits of a new run.
TEST(Statistics, ApplyLevelGivesTheIntervalsOfANewRun) {
    const std::vector<TItem> items = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}};
    for (const double level : {0.90, 0.99, 0.0}) {
        SCOPED_TRACE(level);
        TStatistics changed = Fitted(items, false, 0.95);
        ApplyLevel(changed, level);
        const TStatistics fresh = Fitted(items, false, level);
        const double pairs[][2] = {{changed.TQuantile, fresh.TQuantile}, {changed.CiALo, fresh.CiALo},
                                   {changed.CiAHi, fresh.CiAHi},         {changed.CiBLo, fresh.CiBLo},
                                   {changed.CiBHi, fresh.CiBHi},         {changed.Level, fresh.Level}};
        for (const auto& p : pairs)
            EXPECT_EQ(Hex(p[0]), Hex(p[1]));
    }
}

// Σy² of three items at 1e200 lies beyond the double range although the fit succeeds: it says so,
// and everything else is there; a prediction beyond the range is the fit's fault. The flags are
// left clear.
TEST(Statistics, BeyondTheRangeIsSaidAndLeavesTheFlagsClear) {
    const auto list = MakeList({{1, 1e200}, {2, 1e200}, {3, 1e200}});
    TFitResult fit{};
    ComputeFit(*list, false, fit);
    ClearFaults();
    const TStatistics big = ComputeStatistics(*list, false, fit, 0.95);
    EXPECT_EQ(KindOf(big.SumYY), TValueKind::Large);
    EXPECT_EQ(big.B, 1e200);
    EXPECT_EQ(RaisedFaults(), 0u);

    const TStatistics s = Fitted({{1, 2}, {2, 3}, {3, 5}}, false);
    EXPECT_EQ(RaisedFaults(), 0u);
    EXPECT_THROW(Predict(s, 1e308), EFloatingPointError);
    EXPECT_EQ(RaisedFaults(), 0u);

    // Items no fit can succeed on (ΣX² beyond the range) are the fit's fault, whatever fit is given.
    const auto faulty = MakeList({{1, 2}, {2, 3}, {3, 5}, {1e200, 1}});
    EXPECT_THROW(ComputeStatistics(*faulty, false, fit, 0.95), EFloatingPointError);
    EXPECT_EQ(RaisedFaults(), 0u);
}

// NIST StRD linear least squares: Norris (ozone monitor calibration, 36 items, lower difficulty),
// NoInt1 and NoInt2 (lines through the origin, average difficulty), with their certified values,
// from https://www.itl.nist.gov/div898/strd/lls/data/Norris.shtml, NoInt1.shtml, NoInt2.shtml.
// Certified to 15 digits; at least 12 must agree. The certified R² through the origin is measured
// from 0, not from the mean as the fit's is, so it is not compared there.
struct NistCase {
    const char* Name;
    bool Origin;
    std::vector<TItem> Items;
    double A, SeA, B, SeB, S, RSquared, RegressionSS, ResidualSS, F;
};

const NistCase NistCases[] = {
    {"Norris",
     false,
     {{0.2, 0.1},     {337.4, 338.8}, {118.2, 118.1}, {884.6, 888.0}, {10.1, 9.2},    {226.5, 228.1},
      {666.3, 668.5}, {996.3, 998.5}, {448.6, 449.1}, {777.0, 778.9}, {558.2, 559.2}, {0.4, 0.3},
      {0.6, 0.1},     {775.5, 778.1}, {666.9, 668.8}, {338.0, 339.3}, {447.5, 448.9}, {11.6, 10.8},
      {556.0, 557.7}, {228.1, 228.3}, {995.8, 998.0}, {887.6, 888.8}, {120.2, 119.6}, {0.3, 0.3},
      {0.3, 0.6},     {556.8, 557.6}, {339.1, 339.3}, {887.2, 888.0}, {999.0, 998.5}, {779.0, 778.9},
      {11.1, 10.2},   {118.3, 117.6}, {229.2, 228.9}, {669.1, 668.4}, {448.9, 449.2}, {0.5, 0.2}},
     1.00211681802045,
     0.429796848199937E-03,
     -0.262323073774029,
     0.232818234301152,
     0.884796396144373,
     0.999993745883712,
     4255954.13232369,
     26.6173985294224,
     5436385.54079785},
    {"NoInt1",
     true,
     {{60, 130},
      {61, 131},
      {62, 132},
      {63, 133},
      {64, 134},
      {65, 135},
      {66, 136},
      {67, 137},
      {68, 138},
      {69, 139},
      {70, 140}},
     2.07438016528926,
     0.165289256198347E-01,
     0.0,
     NotAvailable,
     3.56753034006338,
     NotAvailable,
     200457.727272727,
     127.272727272727,
     15750.2500000000},
    {"NoInt2",
     true,
     {{4, 3}, {5, 4}, {6, 4}},
     0.727272727272727,
     0.420827318078432E-01,
     0.0,
     NotAvailable,
     0.369274472937998,
     NotAvailable,
     40.7272727272727,
     0.272727272727273,
     298.6666666666667},
};

void ExpectDigits(const char* Name, double Certified, double Actual) {
    if (std::isnan(Certified)) {
        EXPECT_TRUE(std::isnan(Actual)) << Name;
        return;
    }
    if (Certified == 0.0) {
        EXPECT_EQ(Actual, 0.0) << Name;
        return;
    }
    EXPECT_LE(std::fabs(Actual - Certified), 1e-12 * std::fabs(Certified))
        << Name << ": certified " << Certified << ", got " << Hex(Actual);
}

TEST(Statistics, MatchNistCertifiedValues) {
    for (const NistCase& c : NistCases) {
        SCOPED_TRACE(c.Name);
        const TStatistics s = Fitted(c.Items, c.Origin);
        ExpectDigits("a", c.A, s.A);
        ExpectDigits("se(a)", c.SeA, s.SeA);
        ExpectDigits("b", c.B, s.B);
        ExpectDigits("se(b)", c.SeB, s.SeB);
        ExpectDigits("s", c.S, s.S);
        ExpectDigits("SSE", c.ResidualSS, s.Sse);
        ExpectDigits("F", c.F, s.F);
        if (!c.Origin) {
            ExpectDigits("R2", c.RSquared, s.RSquared);
            ExpectDigits("SST - SSE", c.RegressionSS, s.Syy - s.Sse);
        }
    }
}

// Two-sided critical values t(1 − α/2; df), as every printed table of Student's distribution
// gives them to three decimals (e.g. Likeš, Laga: Základní statistické tabulky; NIST/SEMATECH
// e-Handbook, table 1.3.6.7.2).
TEST(Statistics, QuantilesMatchThePrintedTable) {
    struct Case {
        std::int32_t Df;
        double Level, Table;
    };
    const Case cases[] = {
        {1, 0.90, 6.314},   {1, 0.95, 12.706},  {1, 0.99, 63.657}, {2, 0.90, 2.920},  {2, 0.95, 4.303},
        {2, 0.99, 9.925},   {5, 0.90, 2.015},   {5, 0.95, 2.571},  {5, 0.99, 4.032},  {10, 0.90, 1.812},
        {10, 0.95, 2.228},  {10, 0.99, 3.169},  {30, 0.90, 1.697}, {30, 0.95, 2.042}, {30, 0.99, 2.750},
        {100, 0.95, 1.984}, {100, 0.99, 2.626},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "df = " << c.Df << ", level " << c.Level);
        EXPECT_LE(std::fabs(StudentQuantile((1.0 + c.Level) / 2.0, c.Df) - c.Table), 0.0005);
        // The quantile is the |t| whose two-sided p is 1 − level.
        EXPECT_NEAR(TwoSidedP(StudentQuantile((1.0 + c.Level) / 2.0, c.Df), c.Df), 1.0 - c.Level, 1e-14);
    }
}

} // namespace
