#include "stats/Influence.h"

#include "tests/model/ItemLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct TFitted {
    std::unique_ptr<TItemList> List;
    TStatistics Stats;
};

TFitted Fitted(const std::vector<TItem>& Items, bool Origin) {
    TFitted f{MakeList(Items), {}};
    TFitResult fit{};
    ComputeFit(*f.List, Origin, fit);
    f.Stats = ComputeStatistics(*f.List, Origin, fit, DefaultStatisticsLevel);
    return f;
}

std::vector<TItem> Zip(const std::vector<double>& X, const std::vector<double>& Y) {
    std::vector<TItem> items;
    for (std::size_t i = 0; i < X.size(); ++i)
        items.push_back({X[i], Y[i]});
    return items;
}

// R's values of the same items, rounded to double once: within 1e-12 of the larger of 1 and the
// value.
void ExpectNear(const std::vector<double>& Expected, const std::vector<double>& Actual, const char* What) {
    ASSERT_EQ(Expected.size(), Actual.size()) << What;
    for (std::size_t i = 0; i < Expected.size(); ++i)
        EXPECT_LE(std::fabs(Expected[i] - Actual[i]), 1e-12 * std::max(1.0, std::fabs(Expected[i])))
            << What << "[" << i + 1 << "]: R " << Expected[i] << ", ours " << Actual[i];
}

struct Case {
    const char* Name;
    bool Origin;
    std::vector<double> X, Y, Leverage, Standardised, Cook;
};

const Case RCases[] = {
#include "tests/stats/InfluenceR.inc"
};

class TInfluenceAgainstR : public testing::TestWithParam<Case> {};

TEST_P(TInfluenceAgainstR, LeverageResidualAndCookAsRHasThem) {
    const Case& c = GetParam();
    const TFitted f = Fitted(Zip(c.X, c.Y), c.Origin);
    const TInfluence influence = ComputeInfluence(*f.List, f.Stats);
    ExpectNear(c.Leverage, influence.Leverage, "h");
    ExpectNear(c.Standardised, influence.Standardised, "r");
    ExpectNear(c.Cook, influence.Cook, "D");
}

INSTANTIATE_TEST_SUITE_P(R, TInfluenceAgainstR, testing::ValuesIn(RCases),
                         [](const testing::TestParamInfo<Case>& Info) {
                             return std::string(Info.param.Name);
                         });

struct MissingCase {
    const char* Name;
    bool Origin;
    std::vector<TItem> Items;
    std::vector<bool> LeverageShown, ResidualShown; // per item
};

TEST(Influence, UndefinedValuesAreNotAvailable) {
    const MissingCase cases[] = {
        // Two items decide the line: both leverages 1, no s.
        {"TwoItems", false, {{1, 2}, {3, 5}}, {true, true}, {false, false}},
        // One item through the origin: no degree of freedom left.
        {"OneItemOrigin", true, {{2, 3}}, {true}, {false}},
        // Every item on the line: s = 0.
        {"PerfectLine", false, {{1, 3}, {2, 5}, {4, 9}}, {true, true, true}, {false, false, false}},
        // The lone item at x = 1 has leverage 1 whatever its y; the others keep theirs.
        {"LeverageOne", false, {{0, 1}, {0, 2}, {1, 5}}, {true, true, true}, {true, true, false}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFitted f = Fitted(c.Items, c.Origin);
        const TInfluence influence = ComputeInfluence(*f.List, f.Stats);
        for (std::size_t i = 0; i < c.Items.size(); ++i) {
            EXPECT_EQ(!std::isnan(influence.Leverage[i]), c.LeverageShown[i]) << i;
            EXPECT_EQ(!std::isnan(influence.Standardised[i]), c.ResidualShown[i]) << i;
            EXPECT_EQ(!std::isnan(influence.Cook[i]), c.ResidualShown[i]) << i;
        }
    }
    // The mean alone with one item: h = 1, nothing else.
    const TFitted one = Fitted({{2, 3}}, false);
    EXPECT_EQ(ComputeInfluence(*one.List, one.Stats).Leverage, std::vector<double>{1.0});
}

// Anscombe's third set: one item off an exact line pulls it; without it the line is exact.
TEST(Influence, AnscombeThirdItemIsMarkedAndItsLineWithoutIsExact) {
    const Case& c = RCases[0];
    const TFitted f = Fitted(Zip(c.X, c.Y), false);
    const TInfluence influence = ComputeInfluence(*f.List, f.Stats);
    for (std::size_t i = 0; i < c.X.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const TInfluenceMark mark = MarkOf(influence, i);
        // D₃ = 1.39 > 4/11 and r₃ = 3.00; no other item stands out.
        EXPECT_EQ(mark.Cook, i == 2);
        EXPECT_EQ(mark.Residual, i == 2);
    }
    const TLineWithout without = LineWithout(c.X, c.Y, false, 2);
    ASSERT_TRUE(without.Ok);
    EXPECT_NEAR(without.A, 0.34539, 1e-5);
    EXPECT_NEAR(without.B, 4.0056, 1e-4);
    EXPECT_NEAR(without.RSquared, 1.0, 1e-5);
    EXPECT_EQ(f.List->Count, 11); // the items stay as they were
    EXPECT_FALSE(LineWithout(c.X, c.Y, false, 11).Ok);
    // Two items leave one: no line with an intercept, one through the origin.
    const std::vector<double> x = {1, 3}, y = {2, 5};
    EXPECT_FALSE(LineWithout(x, y, false, 0).Ok);
    const TLineWithout origin = LineWithout(x, y, true, 0);
    ASSERT_TRUE(origin.Ok);
    EXPECT_DOUBLE_EQ(origin.A, 5.0 / 3.0);
    EXPECT_EQ(origin.B, 0.0);
}

// S of the line y = a·x + b(a), b(a) the best intercept for a, and of y = â·x + b, summed item by
// item.
TEST(Influence, SumOfSquaresAlongSlopeAndIntercept) {
    const Case& c = RCases[2];
    for (bool origin : {false, true}) {
        SCOPED_TRACE(origin);
        const TFitted f = Fitted(Zip(c.X, c.Y), origin);
        EXPECT_EQ(SOfSlope(f.Stats, f.Stats.A), f.Stats.Sse);
        for (double da : {-0.5, 0.25, 3.0}) {
            const double a = f.Stats.A + da;
            const double b = origin ? 0.0 : f.Stats.MeanY - a * f.Stats.MeanX;
            double s = 0;
            for (std::size_t i = 0; i < c.X.size(); ++i)
                s += (c.Y[i] - a * c.X[i] - b) * (c.Y[i] - a * c.X[i] - b);
            EXPECT_NEAR(SOfSlope(f.Stats, a), s, 1e-9 * s);
        }
        if (origin) {
            EXPECT_TRUE(std::isnan(SOfIntercept(f.Stats, 1.0)));
            continue;
        }
        EXPECT_EQ(SOfIntercept(f.Stats, f.Stats.B), f.Stats.Sse);
        const double b = f.Stats.B + 2.0;
        double s = 0;
        for (std::size_t i = 0; i < c.X.size(); ++i)
            s += (c.Y[i] - f.Stats.A * c.X[i] - b) * (c.Y[i] - f.Stats.A * c.X[i] - b);
        EXPECT_NEAR(SOfIntercept(f.Stats, b), s, 1e-9 * s);
    }
    const TFitted same = Fitted({{2, 1}, {2, 3}}, false);
    EXPECT_TRUE(std::isnan(SOfSlope(same.Stats, 1.0)));
}

} // namespace
