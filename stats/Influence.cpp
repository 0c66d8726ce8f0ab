/*
 * Measures how strongly single items pull on a fitted line, and how the residual sum of squares
 * grows when a coefficient moves off its fitted value. ComputeInfluence works from statistics
 * already computed, without refitting, and MarkOf turns its result into flags for one item.
 * LineWithout instead repeats the whole fit on a copy of the data lacking one item. Indices passed
 * in are zero-based, while item lists start at 1.
 */
#include "stats/Influence.h"

#include "model/ExtendedChoice.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Extended = ExtendedReal;

double Rounded(Extended Value) {
    return static_cast<double>(Value);
}

} // namespace

TInfluence ComputeInfluence(const TItemList& Items, const TStatistics& Stats) {
    return ComputeInfluence(std::span<const double>(Items.X + 1, Stats.Residuals.size()), Stats);
}

TInfluence ComputeInfluence(std::span<const double> X, const TStatistics& Stats) {
    TInfluence result;
    const std::size_t n = std::min(X.size(), Stats.Residuals.size());
    result.Leverage.assign(n, NotAvailable);
    result.Standardised.assign(n, NotAvailable);
    result.Cook.assign(n, NotAvailable);
    if (n == 0)
        return result;
    // Coefficients the data determine: 2 with an intercept, 1 through the origin, one less when
    // the slope is undetermined. This can reach 0 and later divides Cook's distance, hence the
    // test in scaled.
    const int parameters = (Stats.Intercept ? 2 : 1) - (Stats.SlopeUndetermined ? 1 : 0);
    const bool spread = !Stats.SlopeUndetermined;
    const Extended s = Stats.Wide.S;
    const bool scaled = !IsNan(s) && s > Extended(0) && parameters > 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double x = X[k];
        Extended h;
        if (Stats.Intercept) {
            const Extended dx = Extended(x) - Stats.Wide.MeanX;
            // For x = 1, 2, 3 the mean and Sxx are both 2, so the first item gets 1/3 + 1/2 =
            // 0.833 and the middle one 1/3.
            h = Extended(1.0) / Extended(Stats.N) + (spread ? dx * dx / Stats.Wide.Sxx : Extended(0));
        } else {
            h = spread ? Extended(x) * x / Stats.Wide.SumXX : Extended(0);
        }
        result.Leverage[k] = Rounded(h);
        const Extended rest = Extended(1.0) - h;
        // hᵢ = 1 up to the rounding of its sum: the item decides the line alone.
        if (!scaled || !(rest > Extended(0x1p-52)))
            continue;
        const Extended r = Extended(Stats.Residuals[k]) / (s * Extended(std::sqrt(Rounded(rest))));
        result.Standardised[k] = Rounded(r);
        result.Cook[k] = Rounded(r * r * h / (Extended(parameters) * rest));
    }
    return result;
}

TInfluenceMark MarkOf(const TInfluence& Influence, std::size_t Index) {
    TInfluenceMark mark;
    const double n = static_cast<double>(Influence.Cook.size());
    if (Index >= Influence.Cook.size())
        return mark;
    mark.Cook = Influence.Cook[Index] > 4.0 / n;
    mark.Residual = std::fabs(Influence.Standardised[Index]) > 2.0;
    return mark;
}

TLineWithout LineWithout(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin,
                         std::size_t Index) {
    TLineWithout line;
    const std::size_t n = std::min({X.size(), Y.size(), static_cast<std::size_t>(MaxItems)});
    if (Index >= n)
        return line;
    auto rest = std::make_unique<TItemList>();
    rest->Count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == Index)
            continue;
        ++rest->Count;
        rest->X[rest->Count] = X[i];
        rest->Y[rest->Count] = Y[i];
    }
    rest->Current = rest->Count > 0 ? 1 : 0;
    if (rest->Count < 1)
        return line;
    try {
        // A local result keeps this trial fit out of the global FitResult.
        TFitResult fit{};
        ComputeFit(*rest, ThroughOrigin, fit);
        const TStatistics stats = ComputeStatistics(*rest, ThroughOrigin, fit, DefaultStatisticsLevel);
        if (stats.SlopeUndetermined)
            return line;
        line.Ok = true;
        line.A = stats.A;
        line.B = stats.B;
        line.RSquared = stats.RSquared;
    } catch (const EFloatingPointError&) {
        line.Ok = false;
    }
    return line;
}

double SOfSlope(const TStatistics& Stats, double Slope) {
    if (Stats.N < 1 || Stats.SlopeUndetermined)
        return NotAvailable;
    const Extended da = Extended(Slope) - Extended(Stats.A);
    // With an intercept, the line turns about the point of means, so the cross term vanishes and
    // Sxx is the factor; through the origin it turns about zero, which takes ΣX².
    const Extended spread = Stats.Intercept ? Stats.Wide.Sxx : Stats.Wide.SumXX;
    return Rounded(Extended(Stats.Sse) + da * da * spread);
}

double SOfIntercept(const TStatistics& Stats, double Intercept) {
    if (Stats.N < 1 || Stats.SlopeUndetermined || !Stats.Intercept)
        return NotAvailable;
    // The slope stays at A. The fit's residuals sum to zero, so a shift by db adds N·db²: 4 items
    // shifted by 0.5 add 1.
    const Extended db = Extended(Intercept) - Extended(Stats.B);
    return Rounded(Extended(Stats.Sse) + db * db * Extended(Stats.N));
}
