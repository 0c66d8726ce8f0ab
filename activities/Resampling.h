#pragma once
// "What if we measured again" and the randomisation test of the slope, in plain numbers: the
// lines of K data sets simulated from the fitted line at the same x, and the slopes of K shuffles
// of y against x. Everything is drawn from one seed (TRandom), so a class sees the same picture
// when the teacher gives the seed again.
//
// The slopes are computed from the deviations of x about their mean (Σ(x − x̄)·y / Sxx, through
// the origin Σx·y / Σx²), in double: a histogram needs no more, and K = 1000 at 1000 items stays
// a few milliseconds.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr int MinRepeats = 20;
inline constexpr int MaxRepeats = 1000;

// The line the data were fitted with, and what the simulation needs of their statistics.
struct TRepeatSource {
    double A = 0.0, B = 0.0; // B = 0 through the origin
    double S = 0.0;          // the residual standard deviation, the errors' σ
    bool ThroughOrigin = false;
    double CiALo = 0.0, CiAHi = 0.0; // the data's confidence interval of a
    double TQuantile = 0.0;          // of t(df) at the interval's level
};

struct TSimulation {
    std::vector<double> Slopes, Intercepts;
    // Simulated slopes inside the data's interval of a.
    int InsideData = 0;
    // Simulated data sets whose own interval (at the same level) holds the line's a.
    int CoveringA = 0;
};

// K data sets yᵢ* = a·xᵢ + b + s·zᵢ, z standard normal, each fitted by least squares.
TSimulation SimulateMeasurements(std::span<const double> X, const TRepeatSource& Source, int K,
                                 std::uint64_t Seed);

struct TRandomisation {
    std::vector<double> Slopes;
    // Shuffles whose slope is at least as far from 0 as the data's.
    int AtLeastAsExtreme = 0;
};

// K shuffles of Y against X, the slope of each; A is the data's slope.
TRandomisation ShuffleSlopes(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin,
                             double A, int K, std::uint64_t Seed);

// The share of all n! orders of Y whose slope is at least as far from 0 as A; n ≤ 10.
double ExactPermutationP(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin, double A);

// The slope of Y on X by least squares.
double SlopeOf(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin);

// Counts of Values in Bins equal bins from Lo to Hi; values outside are left out.
std::vector<int> Histogram(std::span<const double> Values, double Lo, double Hi, int Bins);

// The standard normal distribution function.
double NormalCdf(double Z);
