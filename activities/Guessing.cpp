/*
 * Draws the point clouds for two guessing games and turns a guess into 0 to 100 points. Each
 * function that takes a seed starts a fresh TRandom and takes its draws in a fixed order, so
 * adding or moving a draw changes the data a given seed yields. The scores and Correlation work on
 * plain numbers and keep no state.
 */
#include "activities/Guessing.h"

#include "activities/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The product is rounded once more as a double: three steps of 0.1 give 0.30000000000000004, so
// results shouldn't be compared with decimal literals by ==.
double Rounded(double Value, double Step) {
    return std::nearbyint(Value / Step) * Step;
}

} // namespace

double LineScore(double SOwn, double SBest) {
    // Written as a negation so that a NaN sum also lands here and scores 0.
    if (!(SOwn > 0.0))
        return SOwn == 0.0 && SBest == 0.0 ? 100.0 : 0.0;
    return std::clamp(100.0 * SBest / SOwn, 0.0, 100.0);
}

TGameData LineGameData(int N, std::uint64_t Seed) {
    TRandom random(Seed);
    TGameData data;
    // A slope of −3 … 3 in steps of 0,1 and an intercept of 0 … 10: lines a pupil can place by eye.
    const double slope = Rounded(6.0 * random.Uniform() - 3.0, 0.1);
    // A falling line is lifted by 20: slope −2 with a drawn 4 runs from 24 at x = 0 down to 4 at x
    // = 10.
    const double intercept = Rounded(10.0 * random.Uniform(), 0.1) + (slope < 0.0 ? 20.0 : 0.0);
    const double noise = 0.5 + 2.0 * random.Uniform();
    for (int i = 0; i < std::max(N, 3); ++i) {
        const double x = Rounded(10.0 * random.Uniform(), 0.1);
        data.X.push_back(x);
        data.Y.push_back(Rounded(slope * x + intercept + noise * random.Normal(), 0.1));
    }
    return data;
}

TGameData CorrelationGameData(int N, double R, std::uint64_t Seed) {
    TRandom random(Seed);
    TGameData data;
    const double r = std::clamp(R, -1.0, 1.0);
    // For independent standard normals x and z, r·x + rest·z has variance r² + rest² = 1 and
    // correlation r with x; r = 0.6 gives rest = 0.8. The clamp above keeps the root's argument
    // from going negative.
    const double rest = std::sqrt(1.0 - r * r);
    // The cloud's own scale and place: a steep cloud may be weakly correlated and a flat one
    // strongly.
    const double scale = std::pow(10.0, 2.0 * random.Uniform() - 1.0);
    const double offset = Rounded(100.0 * random.Uniform(), 1.0);
    for (int i = 0; i < std::max(N, 3); ++i) {
        const double x = random.Normal();
        const double y = r * x + rest * random.Normal();
        data.X.push_back(Rounded(50.0 + 10.0 * x, 0.01));
        data.Y.push_back(Rounded(offset + scale * 10.0 * y, 0.01));
    }
    return data;
}

double CorrelationToGuess(std::uint64_t Seed) {
    TRandom random(Seed);
    return Rounded(1.9 * random.Uniform() - 0.95, 0.01);
}

double Correlation(std::span<const double> X, std::span<const double> Y) {
    const auto n = std::min(X.size(), Y.size());
    if (n < 2)
        return std::numeric_limits<double>::quiet_NaN();
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += X[i];
        my += Y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (X[i] - mx) * (X[i] - mx);
        syy += (Y[i] - my) * (Y[i] - my);
        sxy += (X[i] - mx) * (Y[i] - my);
    }
    // A NaN among the items fails this test too.
    if (!(sxx > 0.0 && syy > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    return sxy / std::sqrt(sxx * syy);
}

double CorrelationScore(double Guess, double R) {
    return std::max(0.0, 100.0 * (1.0 - std::fabs(Guess - R)));
}
