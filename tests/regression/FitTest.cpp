#include "regression/Fit.h"

#include "model/ExtendedChoice.h"
#include "tests/model/ItemLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(double Value) {
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, Value, std::chars_format::hex).ptr);
}

// Every field compared bit for bit, so a negative zero is told from a positive one.
void ExpectSameFields(const TFitResult& Expected, const TFitResult& Actual) {
    struct TField {
        const char* Name;
        double TFitResult::*Member;
    };
    static constexpr TField fields[] = {
        {"MaxX", &TFitResult::MaxX},
        {"MaxY", &TFitResult::MaxY},
        {"SumX", &TFitResult::SumX},
        {"SumY", &TFitResult::SumY},
        {"SumXY", &TFitResult::SumXY},
        {"SumXX", &TFitResult::SumXX},
        {"Slope", &TFitResult::Slope},
        {"Intercept", &TFitResult::Intercept},
        {"ResidualSumSq", &TFitResult::ResidualSumSq},
        {"TotalSumSq", &TFitResult::TotalSumSq},
        {"RSquared", &TFitResult::RSquared},
    };
    for (const TField& f : fields) {
        const double expected = Expected.*f.Member;
        const double actual = Actual.*f.Member;
        std::uint64_t e, a;
        std::memcpy(&e, &expected, sizeof e);
        std::memcpy(&a, &actual, sizeof a);
        EXPECT_EQ(e, a) << f.Name << ": expected " << Hex(expected) << ", got " << Hex(actual);
    }
}

// The table in ExpectSameFields names every field; a field added to TFitResult changes its size.
static_assert(sizeof(TFitResult) == 11 * sizeof(double));

TEST(Fit, ZeroGuardIsTheDoubleNearest1EMinus99) {
    std::uint64_t bits;
    std::memcpy(&bits, &ZeroGuard, sizeof bits);
    EXPECT_EQ(bits, 0x2B617F7D4ED8C33Eu);
}

TEST(Fit, StartsAllZero) {
    ExpectSameFields(TFitResult{}, FitResult);
}

constexpr double G = ZeroGuard;

struct Case {
    const char* Name;
    std::vector<TItem> Items;
    bool ThroughOrigin;
    TFitResult Expected; // MaxX, MaxY, SumX, SumY, SumXY, SumXX, a, b, RSS, TSS, R²
};

const Case Cases[] = {
    // ResidualSumSq is one unit above the double nearest 1/6 (all-double arithmetic: ...688).
    {"worked example",
     {{1, 2}, {2, 3}, {3, 5}},
     false,
     {0x1.8p+1, 0x1.4p+2, 0x1.8p+2, 0x1.4p+3, 0x1.7p+4, 0x1.cp+3, 0x1.8p+0, 0x1.5555555555555p-2,
      0x1.5555555555556p-3, 0x1.2aaaaaaaaaaabp+2, 0x1.edb6db6db6db7p-1}},
    {"worked example through the origin",
     {{1, 2}, {2, 3}, {3, 5}},
     true,
     {0x1.8p+1, 0x1.4p+2, 0x1.8p+2, 0x1.4p+3, 0x1.7p+4, 0x1.cp+3, 0x1.a492492492492p+0, 0.0,
      0x1.b6db6db6db6dcp-3, 0x1.2aaaaaaaaaaabp+2, 0x1.e87d6343eb1a2p-1}},
    // D = 0: SumXX is guarded, the slope is a negative zero and both guarded sums give R² = 1.
    {"one item",
     {{2, 3}},
     false,
     {0x1p+1, 0x1.8p+1, 0x1p+1, 0x1.8p+1, 0x1.8p+2, G, -0.0, 0x1.8p+1, 0.0, G, 0x1p+0}},
    {"one item at X = 0",
     {{0, 3}},
     false,
     {0.0, 0x1.8p+1, 0.0, 0x1.8p+1, 0.0, G, 0.0, 0x1.8p+1, 0.0, G, 0x1p+0}},
    // A common X: the horizontal line through the mean of Y.
    {"equal X",
     {{2, 1}, {2, 3}, {2, 8}},
     false,
     {0x1p+1, 0x1p+3, 0x1.8p+2, 0x1.8p+3, 0x1.8p+4, G, -0.0, 0x1p+2, 0x1.ap+4, 0x1.ap+4, 0.0}},
    {"X = 0 throughout",
     {{0, 1}, {0, 2}, {0, 6}},
     false,
     {0.0, 0x1.8p+2, 0.0, 0x1.2p+3, 0.0, G, 0.0, 0x1.8p+1, 0x1.cp+3, 0x1.cp+3, 0.0}},
    {"equal Y",
     {{1, 2}, {2, 2}, {3, 2}},
     false,
     {0x1.8p+1, 0x1p+1, 0x1.8p+2, 0x1.8p+2, 0x1.8p+3, 0x1.cp+3, 0.0, 0x1p+1, 0.0, G, 0x1p+0}},
    {"exact line",
     {{1, 2}, {2, 4}, {3, 6}},
     false,
     {0x1.8p+1, 0x1.8p+2, 0x1.8p+2, 0x1.8p+3, 0x1.cp+4, 0x1.cp+3, 0x1p+1, 0.0, 0.0, 0x1p+3, 0x1p+0}},
    {"exact line through the origin",
     {{1, 2}, {2, 4}, {3, 6}},
     true,
     {0x1.8p+1, 0x1.8p+2, 0x1.8p+2, 0x1.8p+3, 0x1.cp+4, 0x1.cp+3, 0x1p+1, 0.0, 0.0, 0x1p+3, 0x1p+0}},
    // The line through the origin fits worse than the mean: R² < 0.
    {"X = 0 through the origin",
     {{0, 1}, {0, 2}},
     true,
     {0.0, 0x1p+1, 0.0, 0x1.8p+1, 0.0, G, 0.0, 0.0, 0x1.4p+2, 0x1p-1, -0x1.2p+3}},
    // SumXX is the square rounded to double, SumX·SumX stays extended: D ≈ 8.3e-19, no guard.
    {"one item at (0.1, 0.3)",
     {{0.1, 0.3}},
     false,
     {0x1.999999999999ap-4, 0x1.3333333333333p-2, 0x1.999999999999ap-4, 0x1.3333333333333p-2,
      0x1.eb851eb851eb8p-6, 0x1.47ae147ae147cp-7, -0x1p+1, 0x1p-1, 0.0, G, 0x1p+0}},
    // TotalSumSq is a residue of about 2.6e-34, not zero, so its guard does not fire.
    {"Y = 0.1 throughout",
     {{1, 0.1}, {2, 0.1}, {3, 0.1}},
     false,
     {0x1.8p+1, 0x1.999999999999ap-4, 0x1.8p+2, 0x1.3333333333334p-2, 0x1.3333333333334p-1, 0x1.cp+3, 0.0,
      0x1.999999999999bp-4, 0x1.8p-111, 0x1.552aacp-112, -0x1.404806c0900b4p+0}},
    {"Y = 0.1 throughout, through the origin",
     {{1, 0.1}, {2, 0.1}, {3, 0.1}},
     true,
     {0x1.8p+1, 0x1.999999999999ap-4, 0x1.8p+2, 0x1.3333333333334p-2, 0x1.3333333333334p-1, 0x1.cp+3,
      0x1.5f15f15f15f17p-5, 0.0, 0x1.18de5ab277f45p-8, 0x1.552aacp-112, -0x1.a58236ad0758bp+103}},
    // Negative values are not beaten by the zero of slot 0.
    {"largest of negative values",
     {{-3, -5}, {-1, -2}, {-2, -7}},
     false,
     {-0x1p+0, -0x1p+1, -0x1.8p+2, -0x1.cp+3, 0x1.fp+4, 0x1.cp+3, 0x1.8p+0, -0x1.aaaaaaaaaaaabp+0,
      0x1.0555555555555p+3, 0x1.9555555555555p+3, 0x1.6bca1af286bcap-2}},
    // The squares underflow to a zero SumXX without a fault; D = -9e-400 stays extended.
    {"underflow passes silently",
     {{1e-200, 1}, {2e-200, 2}},
     false,
     {0x1.87e92154ef7acp-664, 0x1p+1, 0x1.25eed8ffb39c1p-663, 0x1.8p+1, 0x1.e9e369aa2b597p-663, 0.0,
      -0x1.29487dc4dacc2p+661, 0x1.aaaaaaaaaaaabp+0, 0x1.3c0ca4587e6b7p-1, 0x1p-1, -0x1.e06522c3f35b8p-3}},
    // The comparison is strict: of equal largest values (here -0 and +0) the earliest stays.
    {"equal largest values",
     {{-0.0, 0}, {0.0, 1}},
     false,
     {-0.0, 0x1p+0, 0.0, 0x1p+0, 0.0, G, 0.0, 0x1p-1, 0x1p-1, 0x1p-1, 0.0}},
};

TEST(Fit, FieldsBitForBit) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        const auto list = MakeList(c.Items);
        TFitResult result{};
        ComputeFit(*list, c.ThroughOrigin, result);
        ExpectSameFields(c.Expected, result);
    }
}

// The fields as a previous fit left them, to see which ones a fault leaves alone.
constexpr TFitResult Previous{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11};

struct FaultCase {
    const char* Name;
    std::vector<TItem> Items;
    bool ThroughOrigin;
    const char* Message;
    TFitResult Expected;
};

const FaultCase FaultCases[] = {
    // SumX, SumY and SumXY of the last item are stored; its SumXX keeps the sum of the others.
    {"square beyond the double range",
     {{1, 2}, {2, 3}, {3, 5}, {1e200, 1}},
     false,
     "Floating point overflow",
     {1e200, 0x1.4p+2, 1e200, 0x1.6p+3, 1e200, 0x1.cp+3, -7, -8, -9, -10, -11}},
    // D = -1e-600 is no zero, so the slope is about -1e600.
    {"slope beyond the double range",
     {{0, 0}, {1e-300, 1e300}},
     false,
     "Floating point overflow",
     {1e-300, 1e300, 1e-300, 1e300, 0x1p+0, 0.0, -7, -8, -9, -10, -11}},
    // RSS ≈ 2e209 over the guarded TotalSumSq: R² ≈ -2e308.
    {"R² beyond the double range",
     {{1, 1e105}, {2, 1e105}},
     true,
     "Floating point overflow",
     {0x1p+1, 1e105, 0x1.8p+1, 0x1.be7abd3781ecap+349, 0x1.4edc0de9a1718p+350, 0x1.4p+2,
      0x1.0be33e548127ap+348, 0.0, 0x1.37798f428562fp+695, G, -11}},
    // An infinite item passes through the sums silently; D = ∞ - ∞ is the fault.
    {"infinite X",
     {{1, 1}, {Inf, 2}},
     false,
     "Invalid floating point operation",
     {Inf, 0x1p+1, Inf, 0x1.8p+1, Inf, Inf, -7, -8, -9, -10, -11}},
};

TEST(Fit, FaultStopsAtTheFaultingStep) {
    for (const FaultCase& c : FaultCases) {
        SCOPED_TRACE(c.Name);
        const auto list = MakeList(c.Items);
        TFitResult result = Previous;
        try {
            ComputeFit(*list, c.ThroughOrigin, result);
            ADD_FAILURE() << "no fault";
        } catch (const EFloatingPointError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        ExpectSameFields(c.Expected, result);
    }
}

// The arithmetic rule written out once more as straight loops, for lists too long to list.
TFitResult StraightFit(const TItemList& L, bool ThroughOrigin) {
    using Ext = ExtendedReal;
    const std::int32_t n = L.Count;
    TFitResult r{};
    r.MaxX = L.X[1];
    r.MaxY = L.Y[1];
    for (std::int32_t i = 1; i <= n; ++i) {
        if (L.X[i] > r.MaxX)
            r.MaxX = L.X[i];
        if (L.Y[i] > r.MaxY)
            r.MaxY = L.Y[i];
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        r.SumX = static_cast<double>(Ext(r.SumX) + L.X[i]);
        r.SumY = static_cast<double>(Ext(r.SumY) + L.Y[i]);
        r.SumXY = static_cast<double>(Ext(L.X[i]) * L.Y[i] + r.SumXY);
        r.SumXX = static_cast<double>(Ext(L.X[i]) * L.X[i] + r.SumXX);
    }
    if (ThroughOrigin) {
        if (r.SumXX == 0)
            r.SumXX = ZeroGuard;
        r.Slope = static_cast<double>(Ext(r.SumXY) / r.SumXX);
    } else {
        if (Ext(n) * r.SumXX - Ext(r.SumX) * r.SumX == 0)
            r.SumXX = ZeroGuard;
        const Ext d = Ext(n) * r.SumXX - Ext(r.SumX) * r.SumX;
        r.Slope = static_cast<double>((Ext(n) * r.SumXY - Ext(r.SumX) * r.SumY) / d);
        r.Intercept = static_cast<double>((Ext(r.SumXX) * r.SumY - Ext(r.SumX) * r.SumXY) / d);
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const Ext res = L.Y[i] - (Ext(r.Slope) * L.X[i] + r.Intercept);
        r.ResidualSumSq = static_cast<double>(res * res + r.ResidualSumSq);
        const Ext t = L.Y[i] - Ext(r.SumY) / n;
        r.TotalSumSq = static_cast<double>(t * t + r.TotalSumSq);
    }
    if (r.TotalSumSq == 0)
        r.TotalSumSq = ZeroGuard;
    r.RSquared = static_cast<double>(1 - Ext(r.ResidualSumSq) / r.TotalSumSq);
    return r;
}

std::unique_ptr<TItemList> RandomList(std::int32_t Count, std::uint64_t Seed) {
    std::mt19937_64 random(Seed);
    std::uniform_real_distribution<double> x(-1e3, 1e3), noise(-50, 50);
    auto list = std::make_unique<TItemList>();
    for (std::int32_t i = 0; i < Count; ++i) {
        list->AddItem();
        const double xi = x(random);
        list->StoreX(xi);
        list->StoreY(0.75 * xi - 20 + noise(random));
    }
    return list;
}

TEST(Fit, LongListsMatchTheStraightEvaluation) {
    for (std::int32_t count : {2, 10, 1000, MaxItems}) {
        for (bool origin : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (origin ? " through the origin" : " general"));
            const auto list = RandomList(count, 7u + static_cast<std::uint64_t>(count));
            TFitResult result{};
            ComputeFit(*list, origin, result);
            ExpectSameFields(StraightFit(*list, origin), result);
        }
    }
}

TEST(Fit, FaultAtTheLastOfAFullList) {
    auto list = RandomList(MaxItems, 99);
    list->X[MaxItems] = 1e200;
    // The same list without its last item gives the sums the fault must leave behind.
    list->Count = MaxItems - 1;
    TFitResult before{};
    ComputeFit(*list, false, before);
    list->Count = MaxItems;

    TFitResult result = Previous;
    EXPECT_THROW(ComputeFit(*list, false, result), EFloatingPointError);
    TFitResult expected = Previous;
    expected.MaxX = 1e200;
    expected.MaxY = std::max(before.MaxY, list->Y[MaxItems]);
    expected.SumX = static_cast<double>(ExtendedReal(before.SumX) + 1e200);
    expected.SumY = static_cast<double>(ExtendedReal(before.SumY) + list->Y[MaxItems]);
    expected.SumXY = static_cast<double>(ExtendedReal(1e200) * list->Y[MaxItems] + before.SumXY);
    expected.SumXX = before.SumXX;
    ExpectSameFields(expected, result);
}

// Data far from zero compared with their spread: the raw sums cancel, the fit takes the line from
// sums about the means. Rows of ExactLines.inc, written by exact_lines.py beside this file.
struct ExactLineCase {
    const char* Name;
    std::vector<TItem> Items;
    double A, B, RSquared; // the exact least-squares line and its R², rounded once
};

const ExactLineCase ExactLineCases[] = {
#include "tests/regression/ExactLines.inc"
};

TEST(Fit, FarFromZeroGivesTheExactLine) {
    using Ext = ExtendedReal;
    for (const ExactLineCase& c : ExactLineCases) {
        SCOPED_TRACE(c.Name);
        const auto list = MakeList(c.Items);
        TFitResult result{};
        ComputeFit(*list, false, result);
        const TFitResult rule = StraightFit(*list, false);
        const auto n = static_cast<double>(c.Items.size());
        double meanX = 0, largestY = 0, largestX = 0;
        for (const TItem& item : c.Items) {
            meanX += item.X / n;
            largestY = std::max(largestY, std::fabs(item.Y));
            largestX = std::max(largestX, std::fabs(item.X));
        }
        // The rule's line stays where it lies within 1e-10 of the largest |y| from the exact one
        // (give or take what the exact a and b lose as doubles); elsewhere the line is exact to
        // 1e-13, b measured against the terms b = ȳ − a·x̄ is made of.
        double shift = 0;
        for (const TItem& item : c.Items)
            shift = std::max(shift, std::fabs(static_cast<double>((Ext(result.Slope) - c.A) * item.X +
                                                                  (Ext(result.Intercept) - c.B))));
        const double doubles = std::nextafter(std::fabs(c.B), Inf) - std::fabs(c.B) +
                               (std::nextafter(std::fabs(c.A), Inf) - std::fabs(c.A)) * largestX;
        if (result.Slope == rule.Slope && result.Intercept == rule.Intercept) {
            EXPECT_LE(shift, 1e-10 * largestY + doubles) << "the rule's line, off by " << shift;
        } else {
            EXPECT_LE(std::fabs(result.Slope - c.A), 1e-13 * std::fabs(c.A)) << Hex(result.Slope);
            EXPECT_LE(std::fabs(result.Intercept - c.B), 1e-13 * (std::fabs(c.B) + std::fabs(c.A * meanX)))
                << Hex(result.Intercept);
        }
        // R² of the line as doubles: b as a double moves it by up to half a unit of b, which moves
        // R² by up to N times its square over SST.
        const double unitB = std::nextafter(std::fabs(result.Intercept), Inf) - std::fabs(result.Intercept);
        EXPECT_NEAR(result.RSquared, c.RSquared, 1e-12 + n * unitB * unitB / result.TotalSumSq);
        EXPECT_EQ(result.RSquared, static_cast<double>(1.0 - Ext(result.ResidualSumSq) / result.TotalSumSq));
        // The running sums and maxima keep the bits of the arithmetic rule.
        for (const double TFitResult::*field : {&TFitResult::MaxX, &TFitResult::MaxY, &TFitResult::SumX,
                                                &TFitResult::SumY, &TFitResult::SumXY, &TFitResult::SumXX})
            EXPECT_EQ(Hex(result.*field), Hex(rule.*field));
    }
}

// Where the raw sums lose less than 1e-10 of the scale of Y, every bit is the arithmetic rule's,
// also far from zero: years, and a spread of a thousandth.
TEST(Fit, OrdinaryOffsetsKeepEveryBit) {
    struct OffsetCase {
        const char* Name;
        double Offset, Step;
        std::int32_t Count;
    };
    const OffsetCase cases[] = {
        {"years", 1990, 1, 31},
        {"offset 1000", 1000, 1, 30},
        {"offset 1e5, step 0.5", 1e5, 0.5, 200},
        {"a full list at offset 100", 100, 0.01, MaxItems},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto list = std::make_unique<TItemList>();
        for (std::int32_t i = 1; i <= c.Count; ++i) {
            list->AddItem();
            list->StoreX(c.Offset + c.Step * i);
            list->StoreY(3.0 - 0.25 * i + ((i * 7) % 5 - 2) / 10.0);
        }
        for (bool origin : {false, true}) {
            TFitResult result{};
            ComputeFit(*list, origin, result);
            ExpectSameFields(StraightFit(*list, origin), result);
        }
    }
}

// D beyond the double range (100 items at ±1e153: N·ΣX² ≈ 1e310) is no fault, and the accuracy
// test leaves no flag raised behind a fit that succeeded.
TEST(Fit, ASuccessfulFitLeavesNoFlag) {
    auto list = std::make_unique<TItemList>();
    for (std::int32_t i = 1; i <= 100; ++i) {
        list->AddItem();
        list->StoreX(i % 2 == 0 ? 1e153 : -1e153);
        list->StoreY(i);
    }
    ClearFaults();
    TFitResult result{};
    ComputeFit(*list, false, result);
    EXPECT_EQ(RaisedFaults(), 0u);
    ExpectSameFields(StraightFit(*list, false), result);
}

TEST(Fit, EmptyListKeepsTheLastFit) {
    TItemList empty{};
    TFitResult result = Previous;
    ComputeFit(empty, false, result);
    ExpectSameFields(Previous, result);
}

} // namespace
