#pragma once
// How much each item pulls the line: its leverage hᵢ, its standardised residual
// rᵢ = eᵢ / (s·√(1 − hᵢ)) and Cook's distance Dᵢ = rᵢ²·hᵢ / (p·(1 − hᵢ)), p the number of the
// line's parameters; and what the line would be without one item.
//
// All of it comes from the statistics already computed (their means, sums about the means and
// residuals), so the table, the statistics window, the class chart and the command line show one
// set of numbers. The leverage is 1/n + (xᵢ − x̄)²/Sxx with an intercept, xᵢ²/ΣX² through the
// origin (1/n, the mean alone, with all x equal; 0 where all x are 0 through the origin). A value
// that does not exist is NotAvailable: r and D without s (too few items) or with s = 0, and
// wherever hᵢ = 1 (the line passes through the item whatever its y).

#include "model/ItemList.h"
#include "stats/Statistics.h"

#include <cstdint>
#include <span>
#include <vector>

struct TInfluence {
    // Per item, in the list's order (item i + 1).
    std::vector<double> Leverage, Standardised, Cook;
};

// X holds the items' x in the list's order, as far as Stats.Residuals reach.
TInfluence ComputeInfluence(std::span<const double> X, const TStatistics& Stats);
TInfluence ComputeInfluence(const TItemList& Items, const TStatistics& Stats);

// Why an item stands out: a Cook's distance above 4/n, a standardised residual beyond ±2.
struct TInfluenceMark {
    bool Cook = false, Residual = false;
    bool Any() const { return Cook || Residual; }
};
TInfluenceMark MarkOf(const TInfluence& Influence, std::size_t Index);

// The line fitted to the items X, Y without item Index (0-based), in the same mode: its a, b and R²;
// Ok is false where that line does not exist (fewer than two items left with an intercept, all
// the x left equal, or a fault of the fit).
struct TLineWithout {
    bool Ok = false;
    double A = NotAvailable, B = NotAvailable, RSquared = NotAvailable;
};
TLineWithout LineWithout(std::span<const double> X, std::span<const double> Y, bool ThroughOrigin,
                         std::size_t Index);

// S, the sum of squared deviations, as a function of the slope with the intercept chosen best for
// each slope (through the origin b = 0): SSE + (a − â)²·Sxx, or SSE + (a − â)²·ΣX²; and as a
// function of the intercept with the best slope â kept: SSE + n·(b − b̂)². NaN where the line is
// not determined.
double SOfSlope(const TStatistics& Stats, double Slope);
double SOfIntercept(const TStatistics& Stats, double Intercept);
