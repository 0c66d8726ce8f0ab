#pragma once
// What a fitted line tells beyond a, b and R²: the sums behind a hand calculation, how sure the
// estimates are (standard errors, t, p, confidence intervals, F) and what the line predicts.
//
// Everything is computed from the item list and a successful fit of that list, on request only:
// nothing here runs while the fit alone is asked for. a, b, R² and the sums ΣX, ΣY, ΣXY, ΣX² are
// the fit's own bits. Everything else is computed in the program's extended type from centred
// sums (two passes, the mean corrected by the mean of the deviations), so that data far from
// the origin keep their digits, and rounded to double once; square roots are taken of such a
// rounded value, in double, the same on every machine.
//
// A value that is not available is a quiet NaN: with df = n − p < 1 everything that needs s; with
// all x equal (no spread, so neither a nor its error is determined) everything that needs Sxx.
// A perfect fit (SSE = 0) gives s = 0, standard errors 0, t = ±∞ (NaN for an estimate of 0),
// p = 0 and intervals of zero width.
//
// Faults: a value whose exact result lies beyond the double range throws EFloatingPointError
// with the fit's own message ("Floating point overflow"), so that it is reported as a fault of
// the fit is and never shown as an infinity. No other fault can arise. The floating-point
// fault flags are left as they were found when they were clear.

#include "model/ItemList.h"
#include "regression/Fit.h"

#include <cstdint>
#include <limits>
#include <vector>

inline constexpr double DefaultStatisticsLevel = 0.95;
inline constexpr double NotAvailable = std::numeric_limits<double>::quiet_NaN();

struct TStatistics {
    bool Intercept = true; // false through the origin: one parameter, a
    std::int32_t N = 0;
    std::int32_t Df = 0; // N − 2 with an intercept, N − 1 through the origin; below 1: no inference

    // The fit's sums, and ΣY² and D = nΣX² − (ΣX)² from them (D with an intercept only).
    double SumX = NotAvailable, SumY = NotAvailable, SumXY = NotAvailable, SumXX = NotAvailable;
    double SumYY = NotAvailable, D = NotAvailable;

    // Means (MeanXLow: what MeanX lost in its rounding, for predictions far from the origin),
    // centred sums of squares and products, sample standard deviations, Pearson's r (with an
    // intercept).
    double MeanX = NotAvailable, MeanXLow = NotAvailable, MeanY = NotAvailable;
    double Sxx = NotAvailable, Syy = NotAvailable, Sxy = NotAvailable;
    double SdX = NotAvailable, SdY = NotAvailable, R = NotAvailable;

    // The fit's slope and intercept (B = 0 through the origin), and its R².
    double A = NotAvailable, B = NotAvailable, RSquared = NotAvailable;
    double RSquaredAdj = NotAvailable; // with an intercept
    double Sse = NotAvailable;         // Σ(yᵢ − a·xᵢ − b)²
    double S = NotAvailable;           // √(SSE / df)
    double SumXXExact = NotAvailable;  // ΣX² in extended, rounded once: the divisor through the origin

    // Standard errors, t = estimate / se, two-sided p of the test estimate = 0.
    double SeA = NotAvailable, SeB = NotAvailable, TA = NotAvailable, TB = NotAvailable;
    double PA = NotAvailable, PB = NotAvailable;
    // The confidence level and the quantile of t(df) at (1 + Level) / 2.
    double Level = NotAvailable, TQuantile = NotAvailable;
    double CiALo = NotAvailable, CiAHi = NotAvailable, CiBLo = NotAvailable, CiBHi = NotAvailable;
    double F = NotAvailable, PF = NotAvailable; // through the origin F = t_a², p_F = p_a

    // Per item, in the list's order (item i + 1): ŷᵢ, eᵢ = yᵢ − ŷᵢ and eᵢ².
    std::vector<double> Fitted, Residuals, ResidualSquares;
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
// of one new observation there, at Stats.Level. NaN where not available.
// A value beyond the double range throws EFloatingPointError, as in ComputeStatistics.
struct TPrediction {
    double Y, CiLo, CiHi, PiLo, PiHi;
};
TPrediction Predict(const TStatistics& Stats, double X0);

// The Student t quantile with Df degrees of freedom at probability P (Boost.Math), and the
// two-sided p-value of T; NaN for Df < 1.
double StudentQuantile(double P, std::int32_t Df);
double TwoSidedP(double T, std::int32_t Df);
