#include "activities/Resampling.h"
#include "activities/Random.h"
#include "regression/Fit.h"
#include "stats/Statistics.h"

#include "tests/model/ItemLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Four standard deviations of a share of K draws with probability P: a fixed seed lands inside
// or not for good, and a fault of the mapping lands far outside.
double Bound(double P, int K) {
    return 4.0 * std::sqrt(P * (1.0 - P) / K);
}

TEST(Random, KeepsTheEnginesOutputs) {
    // The standard fixes the 10 000th output of a default-seeded mt19937_64.
    TRandom random(5489);
    for (int i = 1; i < 10000; ++i)
        random.Uniform();
    EXPECT_EQ(random.Uniform(), static_cast<double>(9981545732273789042ULL >> 11) * 0x1p-53);
}

TEST(Random, ShufflesTheSameOnEverySystem) {
    // Integers only: this order is the same with every compiler and library.
    TRandom random(2027);
    std::vector<double> values(10);
    std::iota(values.begin(), values.end(), 1.0);
    random.Shuffle(values);
    EXPECT_EQ(values, (std::vector<double>{3, 1, 10, 8, 6, 2, 5, 4, 7, 9}));
}

TEST(Random, NormalHasMeanZeroAndSdOne) {
    TRandom random(7);
    constexpr int K = 100000;
    double sum = 0.0, squares = 0.0;
    int below = 0;
    for (int i = 0; i < K; ++i) {
        const double z = random.Normal();
        sum += z;
        squares += z * z;
        below += z < 1.0 ? 1 : 0;
    }
    EXPECT_NEAR(sum / K, 0.0, 4.0 / std::sqrt(K));
    EXPECT_NEAR(squares / K, 1.0, 4.0 * std::sqrt(2.0 / K));
    EXPECT_NEAR(static_cast<double>(below) / K, NormalCdf(1.0), Bound(NormalCdf(1.0), K));
}

// Ten items with an intercept: df = 8.
struct TSimulated : testing::Test {
    std::vector<double> X{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<double> Y{2.1, 3.9, 6.2, 7.8, 9.7, 12.5, 13.1, 16.4, 17.9, 20.3};
    TStatistics Stats = [this] {
        std::vector<TItem> items;
        for (std::size_t i = 0; i < X.size(); ++i)
            items.push_back({X[i], Y[i]});
        const auto list = MakeList(items);
        TFitResult fit{};
        ComputeFit(*list, false, fit);
        return ComputeStatistics(*list, false, fit, 0.95);
    }();
    TRepeatSource Source() const {
        return {Stats.A, Stats.B, Stats.S, false, Stats.CiALo, Stats.CiAHi, Stats.TQuantile};
    }
};

TEST_F(TSimulated, SlopesInsideTheIntervalAsOften) {
    constexpr int K = MaxRepeats;
    const TSimulation sim = SimulateMeasurements(X, Source(), K, 2027);
    ASSERT_EQ(sim.Slopes.size(), std::size_t{K});
    // The simulated slopes are normal about a with sd se(a); the data's interval is a ± t·se(a).
    const double inside = 2.0 * NormalCdf(Stats.TQuantile) - 1.0;
    EXPECT_NEAR(static_cast<double>(sim.InsideData) / K, inside, Bound(inside, K));
    // Each simulated set's own interval holds the line's a at the interval's level.
    EXPECT_NEAR(static_cast<double>(sim.CoveringA) / K, 0.95, Bound(0.95, K));
    const double mean = std::accumulate(sim.Slopes.begin(), sim.Slopes.end(), 0.0) / K;
    EXPECT_NEAR(mean, Stats.A, 4.0 * Stats.SeA / std::sqrt(K));
    double squares = 0.0;
    for (double a : sim.Slopes)
        squares += (a - mean) * (a - mean);
    EXPECT_NEAR(std::sqrt(squares / (K - 1)), Stats.SeA, 4.0 * Stats.SeA / std::sqrt(2.0 * K));
    const double meanB = std::accumulate(sim.Intercepts.begin(), sim.Intercepts.end(), 0.0) / K;
    EXPECT_NEAR(meanB, Stats.B, 4.0 * Stats.SeB / std::sqrt(K));
}

TEST_F(TSimulated, TheSameSeedTheSameLines) {
    const TSimulation first = SimulateMeasurements(X, Source(), 50, 99);
    EXPECT_EQ(first.Slopes, SimulateMeasurements(X, Source(), 50, 99).Slopes);
    EXPECT_NE(first.Slopes, SimulateMeasurements(X, Source(), 50, 100).Slopes);
}

TEST(Randomisation, ExactPOfThreeItems) {
    // Of the six orders of y = 1, 2, 3 only itself (slope 1) and its reverse (−1) are as steep.
    const double x[] = {1, 2, 3}, y[] = {1, 2, 3};
    EXPECT_EQ(ExactPermutationP(x, y, false, 1.0), 2.0 / 6.0);
}

TEST(Randomisation, ShuffledPBesideTheExactP) {
    struct Case {
        const char* Name;
        bool Origin;
        std::vector<double> X, Y;
    };
    const Case cases[] = {
        {"a weak slope", false, {1, 2, 3, 4, 5, 6, 7}, {2, 1, 4, 3, 6, 3, 5}},
        {"a steep slope", false, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 2, 4, 5, 5, 7}},
        {"through the origin", true, {1, 2, 3, 4, 5, 6}, {3, -1, 2, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const double a = SlopeOf(c.X, c.Y, c.Origin);
        const double exact = ExactPermutationP(c.X, c.Y, c.Origin, a);
        constexpr int K = 20000;
        const TRandomisation shuffled = ShuffleSlopes(c.X, c.Y, c.Origin, a, K, 31);
        EXPECT_NEAR(static_cast<double>(shuffled.AtLeastAsExtreme) / K, exact, Bound(exact, K));
    }
}

TEST(Histogram, CountsEachValueOnce) {
    const double values[] = {0.0, 0.5, 0.99, 1.0, 2.5, 3.0, -0.1, 3.1};
    // [0, 1), [1, 2), [2, 3]: the top edge belongs to the last bin, values outside to none.
    EXPECT_EQ(Histogram(values, 0.0, 3.0, 3), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Histogram(values, 1.0, 1.0, 2), (std::vector<int>{0, 0}));
}

} // namespace
