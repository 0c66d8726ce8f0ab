#pragma once
// What a fitted line tells beyond a, b and R²: the sums behind a hand calculation, how sure the
// estimates are (standard errors, t, p, confidence intervals, F) and what the line predicts.
//
// Everything is computed from the item list and a successful fit of that list, on request only:
// nothing here runs while the fit alone is asked for. The sums, means and sums about the means
// are the library's own, in the program's extended type (two passes: the sums about provisional
// means, corrected by the mean of the deviations, then the residuals), so that data far from
// the origin keep their digits, and so that neither tiny nor huge data lose anything to the
// double range on the way: the statistics of a data set do not depend on its scale. Each value
// is rounded to double once. a and b are the fit's own bits where the fit's line is the
// least-squares line to 1e-10 of the largest |y|; where the fit's sums lost more (values so
// small or large that their squares leave the range of normal doubles), the exact line
// replaces it and OwnLine says so.
//
// A value that is not available is a quiet NaN (NotAvailable): with df < 1 everything that needs
// s; with the slope undetermined (all x equal, one item, or x = 0 throughout the origin) a and
// everything that needs it. A value whose exact result lies beyond the double range is TooLarge,
// one below the normal doubles (where a double keeps fewer digits) TooSmall, either with the
// sign of the value; a p-value below PFloor is TooSmall. A perfect fit (SSE = 0) gives s = 0,
// standard errors 0, t = ±∞ (NaN for an estimate of 0), p = 0 and intervals of zero width.
//
// Faults: ComputeStatistics throws EFloatingPointError with the fit's own message ("Floating
// point overflow") only for items whose fit cannot succeed (ΣX, ΣY, ΣXY or ΣX² beyond the double
// range), so that what a fault left behind is never shown as statistics; Predict throws it for a
// prediction beyond the double range. The
// floating-point fault flags are left as they were found when they were clear.

#include "model/ItemList.h"
#include "regression/Fit.h"

#include "model/ExtendedChoice.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

inline constexpr double DefaultStatisticsLevel = 0.95;
inline constexpr double NotAvailable = std::numeric_limits<double>::quiet_NaN();
// Quiet NaNs with a payload of their own, so that nothing computes with them by mistake.
inline constexpr double TooLarge = std::bit_cast<double>(std::uint64_t{0x7ff8000000000001});
inline constexpr double TooSmall = std::bit_cast<double>(std::uint64_t{0x7ff8000000000002});
inline constexpr double PFloor = 1e-300;

enum class TValueKind { Number, Missing, Large, Small };
// Number covers the infinities too; Missing is NotAvailable, Large TooLarge, Small TooSmall.
TValueKind KindOf(double Value);
// TooLarge or TooSmall with the value's sign.
double OutOfRange(TValueKind Kind, bool Negative);

struct TStatistics {
    bool Intercept = true; // false through the origin: one parameter, a
    std::int32_t N = 0;
    // N − 2 with an intercept, N − 1 through the origin, one more with the slope undetermined (as
    // R drops the column of x); below 1: no inference.
    std::int32_t Df = 0;

    // Why values are missing or differ from the main window's.
    bool SlopeUndetermined = false; // all x equal (x = 0 throughout the origin), or one item
    bool RSquaredUndefined = false; // all y equal: SST = 0
    bool OwnLine = false;           // a and b are the exact line's, not the fit's

    // ΣX, ΣY, ΣXY, ΣX², ΣY² and D = nΣX² − (ΣX)² (D with an intercept only).
    double SumX = NotAvailable, SumY = NotAvailable, SumXY = NotAvailable, SumXX = NotAvailable;
    double SumYY = NotAvailable, D = NotAvailable;

    // Means, centred sums of squares and products, sample standard deviations, Pearson's r (with
    // an intercept).
    double MeanX = NotAvailable, MeanY = NotAvailable;
    double Sxx = NotAvailable, Syy = NotAvailable, Sxy = NotAvailable;
    double SdX = NotAvailable, SdY = NotAvailable, R = NotAvailable;

    // The line (B = 0 through the origin; with the slope undetermined B is the mean of y) and
    // R² = 1 − SSE/SST, SST about the mean of y in both modes.
    double A = NotAvailable, B = NotAvailable, RSquared = NotAvailable;
    double RSquaredAdj = NotAvailable; // with an intercept
    double Sse = NotAvailable;         // Σ(yᵢ − a·xᵢ − b)²
    double S = NotAvailable;           // √(SSE / df)

    // Standard errors, t = estimate / se, two-sided p of the test estimate = 0.
    double SeA = NotAvailable, SeB = NotAvailable, TA = NotAvailable, TB = NotAvailable;
    double PA = NotAvailable, PB = NotAvailable;
    // The confidence level and the quantile of t(df) with (1 − Level) / 2 above it.
    double Level = NotAvailable, TQuantile = NotAvailable;
    double CiALo = NotAvailable, CiAHi = NotAvailable, CiBLo = NotAvailable, CiBHi = NotAvailable;
    double F = NotAvailable, PF = NotAvailable; // through the origin F = t_a², p_F = p_a

    // Per item, in the list's order (item i + 1): ŷᵢ, eᵢ = yᵢ − ŷᵢ and eᵢ².
    std::vector<double> Fitted, Residuals, ResidualSquares;

    // What the intervals and predictions are computed from, in the extended type, which holds
    // them for data of any scale; NaN where not available.
    struct TWide {
        ExtendedReal MeanX, Sxx, SumXX, S, SeA, SeB;
    };
    TWide Wide{NotAvailable, NotAvailable, NotAvailable, NotAvailable, NotAvailable, NotAvailable};
};

// Fit must be the result of a successful ComputeFit of Items with ThroughOrigin. Level is the
// confidence level, 0 < Level < 1 (else the intervals are not available). An empty list gives
// N = 0 and every value not available.
TStatistics ComputeStatistics(const TItemList& Items, bool ThroughOrigin, const TFitResult& Fit,
                              double Level);

// The quantile and the confidence intervals of a and b anew at another level, everything else as
// it was: the same bits as ComputeStatistics at that level.
void ApplyLevel(TStatistics& Stats, double Level);

// ŷ = a·x₀ + b, the confidence interval of the mean response at x₀ and the prediction interval
// of one new observation there, at Stats.Level. NaN where not available, and all NaN with the
// slope undetermined.
// A value beyond the double range throws EFloatingPointError, as in ComputeStatistics.
struct TPrediction {
    double Y, CiLo, CiHi, PiLo, PiHi;
};
TPrediction Predict(const TStatistics& Stats, double X0);

// The Student t quantile with Df degrees of freedom at probability P (Boost.Math); the quantile
// with (1 − Level)/2 above it, exact for a level of 0.5 or more, where 1 − Level is exact; and
// the two-sided p-value of T. NaN for Df < 1.
double StudentQuantile(double P, std::int32_t Df);
double TwoSidedQuantile(double Level, std::int32_t Df);
double TwoSidedP(double T, std::int32_t Df);
