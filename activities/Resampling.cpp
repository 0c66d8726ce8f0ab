/*
 * Computes least-squares slopes as weighted sums of y and uses them to simulate, shuffle and
 * permute data. SlopeWeights does the work that depends on x alone, once per call, so the loops
 * need just one pass over y for each slope. SimulateMeasurements and ShuffleSlopes each seed their
 * own TRandom, whereas ExactPermutationP draws nothing and walks through the orders. Histogram and
 * NormalCdf stand apart from the slopes.
 */
#include "activities/Resampling.h"

#include "activities/Random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// What every slope of the same x shares: the weights wᵢ with slope = Σ wᵢ·yᵢ.
std::vector<double> SlopeWeights(std::span<const double> X, bool ThroughOrigin) {
    // For x = 1, 2, 3 the mean is 2, Sxx is 2 and the weights are −0.5, 0, 0.5; y = 2, 4, 6 then
    // gives the slope 2. The mean of y needn't be subtracted, because these weights sum to zero.
    const auto n = X.size();
    double mean = 0.0;
    if (!ThroughOrigin && n > 0)
        mean = std::accumulate(X.begin(), X.end(), 0.0) / static_cast<double>(n);
    std::vector<double> w(n);
    double sxx = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = X[i] - mean;
        sxx += w[i] * w[i];
    }
    // With no spread in x the weights are all 0, and so is every slope, instead of a division by
    // zero.
    for (double& v : w)
        v = sxx > 0.0 ? v / sxx : 0.0;
    return w;
}

// Y must be at least as long as W.
double Weighted(std::span<const double> W, std::span<const double> Y) {
    double sum = 0.0;
    for (std::size_t i = 0; i < W.size(); ++i)
        sum += W[i] * Y[i];
    return sum;
}

// A slope as extreme as the data's, with room for the rounding of the same sum in another order.
bool AsExtreme(double Slope, double A) {
    return std::fabs(Slope) >= std::fabs(A) * (1.0 - 1e-9);
}

} // namespace

double SlopeOf(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin) {
    return Weighted(SlopeWeights(X, ThroughOrigin), Y);
}

TSimulation SimulateMeasurements(std::span<const double> X, const TRepeatSource& Source, int K,
                                 std::uint64_t Seed) {
    TSimulation result;
    const auto n = X.size();
    const std::vector<double> w = SlopeWeights(X, Source.ThroughOrigin);
    double meanX = 0.0, sxx = 0.0;
    if (!Source.ThroughOrigin && n > 0)
        meanX = std::accumulate(X.begin(), X.end(), 0.0) / static_cast<double>(n);
    for (double x : X)
        sxx += (x - meanX) * (x - meanX);
    const auto df = static_cast<double>(n) - (Source.ThroughOrigin ? 1.0 : 2.0);
    TRandom random(Seed);
    std::vector<double> y(n);
    for (int k = 0; k < K; ++k) {
        double meanY = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            y[i] = Source.A * X[i] + Source.B + Source.S * random.Normal();
            meanY += y[i];
        }
        meanY = Source.ThroughOrigin || n == 0 ? 0.0 : meanY / static_cast<double>(n);
        const double a = Weighted(w, y);
        const double b = Source.ThroughOrigin ? 0.0 : meanY - a * meanX;
        double sse = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double e = y[i] - a * X[i] - b;
            sse += e * e;
        }
        result.Slopes.push_back(a);
        result.Intercepts.push_back(b);
        if (a >= Source.CiALo && a <= Source.CiAHi)
            ++result.InsideData;
        // The slope's standard error is √(SSE / df / Sxx). Without degrees of freedom or spread
        // the half width is 0, and only a slope equal to Source.A counts as covering.
        const double half = df > 0.0 && sxx > 0.0 ? Source.TQuantile * std::sqrt(sse / df / sxx) : 0.0;
        if (std::fabs(a - Source.A) <= half)
            ++result.CoveringA;
    }
    return result;
}

TRandomisation ShuffleSlopes(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin,
                             double A, int K, std::uint64_t Seed) {
    TRandomisation result;
    const std::vector<double> w = SlopeWeights(X, ThroughOrigin);
    std::vector<double> y(Y.begin(), Y.end());
    TRandom random(Seed);
    result.Slopes.reserve(static_cast<std::size_t>(std::max(K, 0)));
    for (int k = 0; k < K; ++k) {
        // Shuffles on from the previous order, which is as good as starting from Y again, since
        // the result doesn't favour any order.
        random.Shuffle(y);
        const double slope = Weighted(w, y);
        result.Slopes.push_back(slope);
        if (AsExtreme(slope, A))
            ++result.AtLeastAsExtreme;
    }
    return result;
}

double ExactPermutationP(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin, double A) {
    const std::vector<double> w = SlopeWeights(X, ThroughOrigin);
    std::vector<std::size_t> order(Y.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> y(Y.size());
    double all = 0.0, extreme = 0.0;
    // Indices are permuted, not values, so equal values of Y still count as different orders and
    // three items give 6. next_permutation reaches every order only from the ascending start set
    // above.
    do {
        for (std::size_t i = 0; i < order.size(); ++i)
            y[i] = Y[order[i]];
        all += 1.0;
        if (AsExtreme(Weighted(w, y), A))
            extreme += 1.0;
    } while (std::next_permutation(order.begin(), order.end()));
    return extreme / all;
}

std::vector<int> Histogram(std::span<const double> Values, double Lo, double Hi, int Bins) {
    std::vector<int> counts(static_cast<std::size_t>(std::max(Bins, 1)), 0);
    if (!(Hi > Lo))
        return counts;
    const double width = (Hi - Lo) / static_cast<double>(counts.size());
    for (double v : Values) {
        if (!(v >= Lo && v <= Hi))
            continue;
        // Hi itself would fall one past the end and is put into the last bin: from 0 to 8 in 4
        // bins, 8 / 2 = 4 becomes 3.
        const auto bin = std::min(static_cast<std::size_t>((v - Lo) / width), counts.size() - 1);
        ++counts[bin];
    }
    return counts;
}

double NormalCdf(double Z) {
    // erfc keeps the small probabilities of a far negative Z, which 1 + erf would lose to
    // cancellation.
    return 0.5 * std::erfc(-Z / std::sqrt(2.0));
}
