#pragma once
// The least-squares line from sums about the means, for data far from zero compared with their
// spread, where the raw sums N·ΣX² and (ΣX)² cancel; and the test of whether two lines are the
// same line for a set of items. Shared by the fit's mend and the statistics.
//
// Everything is in the extended type. A deviation of a double from a nearby double is exact
// there, so the sums of squares and products about provisional means (doubles near the true ones)
// lose nothing to the offset, and the sum of the deviations corrects for what the provisional
// means miss.

#include "model/ExtendedChoice.h"

#include <cstdint>

// A sum of extended values with the rounding error of each addition kept aside (Knuth's two-sum),
// for the places where large terms cancel down to a small result.
class TCompensatedSum {
public:
    void Add(ExtendedReal Value) {
        const ExtendedReal sum = Total + Value;
        const ExtendedReal back = sum - Total;
        Error += (Total - (sum - back)) + (Value - back);
        Total = sum;
    }
    ExtendedReal Value() const { return Total + Error; }

private:
    ExtendedReal Total = 0, Error = 0;
};

// Σdx, Σdy, Σdx², Σdy², Σdx·dy for dx = x − X0, dy = y − Y0 about provisional means X0, Y0.
class TCentredSums {
public:
    TCentredSums(double ProvisionalX, double ProvisionalY) : X0(ProvisionalX), Y0(ProvisionalY) {}
    [[gnu::always_inline]] void Add(double X, double Y) {
        const ExtendedReal dx = ExtendedReal(X) - X0, dy = ExtendedReal(Y) - Y0;
        Dx += dx;
        Dy += dy;
        Dxx += dx * dx;
        Dyy += dy * dy;
        Dxy += dx * dy;
        ++Count;
    }

    double X0, Y0;
    ExtendedReal Dx = 0, Dy = 0, Dxx = 0, Dyy = 0, Dxy = 0;
    std::int32_t Count = 0;

    // The means, and the sums about them: Σ(x − x̄)² = Σdx² − (Σdx)²/n and so on.
    ExtendedReal MeanX() const { return ExtendedReal(X0) + Dx / ExtendedReal(Count); }
    ExtendedReal MeanY() const { return ExtendedReal(Y0) + Dy / ExtendedReal(Count); }
    ExtendedReal Sxx() const { return Dxx - Dx * Dx / ExtendedReal(Count); }
    ExtendedReal Syy() const { return Dyy - Dy * Dy / ExtendedReal(Count); }
    ExtendedReal Sxy() const { return Dxy - Dx * Dy / ExtendedReal(Count); }
};

struct TLine {
    double A, B; // y = A·x + B
};

// a·m + b − n: how far the line passes from the point (m, n). Far from the origin a·m is large and
// this is small, so it is summed from exact partial products.
ExtendedReal LineOffset(double A, double B, double M, double N);

// The least-squares line of the sums: the slope Sxy/Sxx rounded to double, and the intercept that
// puts the line through the centre (x̄, ȳ) as closely as that slope allows. False when x has no
// spread (Sxx is not positive) or a or b lies beyond the double range.
bool CentredLine(const TCentredSums& Sums, TLine& Line);

// Whether the two lines differ somewhere between MinX and MaxX by more than 1e-10 of MaxAbsY, the
// largest |y| of the items; lines differ by a linear function, so its ends tell.
bool LinesDiffer(TLine L, TLine M, double MinX, double MaxX, double MaxAbsY);
