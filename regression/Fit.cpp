#include "regression/Fit.h"

#include "model/ExtendedChoice.h"
#include "regression/AccurateLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

TFitResult FitResult{};

namespace {

// Where values are rounded. Every formula below is evaluated in Extended, the x87 extended
// format (the x87 unit's own, or the same in software): a 64-bit significand, rounded to nearest
// even after each operation. Item values, FitResult fields and N enter it exactly. A value becomes
// a double only when it is assigned to a FitResult field, and each running sum is such a field, so
// it is rounded after every item; the divisors D and D', the mean of Y and the residuals are never
// rounded to double. Hence the casts: (Extended(a) * b) keeps the product in extended
// precision, and static_cast<double> marks the one rounding of a stored value. This is why the
// worked example's ResidualSumSq is 0.16666666666666669, not the all-double ...688.
using Extended = ExtendedReal;

// Underflow, denormal and inexact results pass silently; only these three are faults.
[[noreturn]] void ThrowFault(unsigned Raised) {
    if (Raised & ExtendedInvalid)
        throw EFloatingPointError("Invalid floating point operation");
    if (Raised & ExtendedDivisionByZero)
        throw EFloatingPointError("Floating point division by zero");
    throw EFloatingPointError("Floating point overflow");
}

// One step of the fit: a formula whose value is stored into a field, or evaluated for a test.
// The fast instance runs the formulas bare. The checked instance starts with clear flags and
// tests them after each formula, before its store: every earlier step found them clear, so a
// raised flag belongs to this step, which throws and leaves the field as it was. A formula
// cannot run ahead of the previous test, since its inputs are loaded from memory the library
// call might change, nor behind its own test, since its result goes through a volatile first.
// (The software type needs no volatile: it raises its flags in calls that cannot be reordered
// with the test's own call.)
template <bool Checked> struct TStep {
    template <class Formula> static void Store(double& Field, Formula F) {
        if constexpr (Checked) {
            const volatile double rounded = static_cast<double>(F());
            if (const unsigned raised = RaisedFaults())
                ThrowFault(raised);
            Field = rounded;
        } else {
            Field = static_cast<double>(F());
        }
    }

    // Whether the fast run has met a fault so far; the checked run throws at the fault instead.
    static bool Faulted() {
        if constexpr (Checked)
            return false;
        else
            return RaisedFaults() != 0;
    }

    template <class Formula> static auto Evaluate(Formula F) {
        if constexpr (Checked) {
            using T = decltype(F());
            const std::conditional_t<std::is_arithmetic_v<T>, const volatile T, const T> value = F();
            if (const unsigned raised = RaisedFaults())
                ThrowFault(raised);
            return static_cast<T>(value);
        } else {
            return F();
        }
    }
};

// What the fast run knows beyond the fields, for the test of its accuracy.
struct TRunInfo {
    double MinX = 0;
    Extended D = 0;       // N·ΣX² − (ΣX)² with an intercept
    bool Guarded = false; // a zero guard fired
};

// Returns false when the fast run has met a fault; it stops after the pass where that happened,
// as going on with infinities and not-a-numbers only costs time (the x87 unit takes them
// slowly).
template <bool Checked>
bool Fit(const double* X, const double* Y, std::int32_t Count, bool ThroughOrigin, TFitResult& R,
         TRunInfo& Info) {
    using S = TStep<Checked>;
    const Extended n = Count;

    // Of equal values the earliest stays: the comparison is strict. The smallest X is for the
    // accuracy test only, which the checked run never reaches.
    R.MaxX = X[1];
    double minX = X[1];
    for (std::int32_t i = 1; i <= Count; ++i) {
        if (S::Evaluate([&] { return X[i] > R.MaxX; }))
            R.MaxX = X[i];
        if constexpr (!Checked)
            minX = X[i] < minX ? X[i] : minX;
    }
    Info.MinX = minX;
    R.MaxY = Y[1];
    for (std::int32_t i = 1; i <= Count; ++i)
        if (S::Evaluate([&] { return Y[i] > R.MaxY; }))
            R.MaxY = Y[i];

    R.SumX = 0.0;
    R.SumY = 0.0;
    R.SumXY = 0.0;
    R.SumXX = 0.0;
    for (std::int32_t i = 1; i <= Count; ++i) {
        S::Store(R.SumX, [&] { return Extended(R.SumX) + X[i]; });
        S::Store(R.SumY, [&] { return Extended(R.SumY) + Y[i]; });
        S::Store(R.SumXY, [&] { return Extended(X[i]) * Y[i] + R.SumXY; });
        S::Store(R.SumXX, [&] { return Extended(X[i]) * X[i] + R.SumXX; });
    }
    if (S::Faulted())
        return false;

    if (!ThroughOrigin) {
        // The guard replaces the sum of squares, never the divisor, and fires on an exact zero
        // only: one item (0.1, 0.3) leaves D at a residue of about 8.3e-19 and no guard.
        const Extended d = S::Evaluate([&] { return n * R.SumXX - Extended(R.SumX) * R.SumX; });
        Info.D = d;
        if (d == 0.0) {
            R.SumXX = ZeroGuard;
            Info.Guarded = true;
        }
        const auto divisor = [&] { return n * R.SumXX - Extended(R.SumX) * R.SumX; };
        S::Store(R.Slope, [&] { return (n * R.SumXY - Extended(R.SumX) * R.SumY) / divisor(); });
        S::Store(R.Intercept,
                 [&] { return (Extended(R.SumXX) * R.SumY - Extended(R.SumX) * R.SumXY) / divisor(); });
    } else {
        if (R.SumXX == 0.0) {
            R.SumXX = ZeroGuard;
            Info.Guarded = true;
        }
        S::Store(R.Slope, [&] { return Extended(R.SumXY) / R.SumXX; });
        R.Intercept = 0.0;
    }

    if (S::Faulted())
        return false;

    // The mean of Y is the same extended quotient for every item, so it is formed once.
    R.ResidualSumSq = 0.0;
    R.TotalSumSq = 0.0;
    const Extended mean = S::Evaluate([&] { return Extended(R.SumY) / n; });
    for (std::int32_t i = 1; i <= Count; ++i) {
        S::Store(R.ResidualSumSq, [&] {
            const Extended r = Y[i] - (Extended(R.Slope) * X[i] + R.Intercept);
            return r * r + R.ResidualSumSq;
        });
        S::Store(R.TotalSumSq, [&] {
            const Extended t = Y[i] - mean;
            return t * t + R.TotalSumSq;
        });
    }

    if (R.TotalSumSq == 0.0) {
        R.TotalSumSq = ZeroGuard;
        Info.Guarded = true;
    }
    S::Store(R.RSquared, [&] { return 1.0 - Extended(R.ResidualSumSq) / R.TotalSumSq; });
    return !S::Faulted();
}

// The line of the raw sums is exact but for the roundings of the running sums, at most half a
// unit of each stored double, N of them per sum, and of the formulas. To first order they move
// the line at x by v₁/N + (x − x̄)·w/Sxx, where v₁ and w are sums of those errors weighted by
// the means and the slope (Sxx = D/N). This bounds that at the items, with the rounding of a
// and b themselves, against a lower bound of the largest |Y|, from the sums alone. On ordinary
// data it lies orders of magnitude below 1e-10; it grows with how much of N·ΣX² the subtraction
// D cancels, which is what data far from zero compared with their spread do.
//
// It runs after every fit, so it is plain double arithmetic, on values whose magnitudes lie
// between 2^-300 and 2^300, where no product of three of them leaves the double range; other
// values go to the exact test at once.
bool MayBeInaccurate(const TFitResult& R, const TRunInfo& Info, std::int32_t Count) {
    // D is tested before it is converted, which beyond the double range would raise a flag.
    if (!(Info.D >= Extended(0x1p-300) && Info.D <= Extended(0x1p300)))
        return true;
    const double d = static_cast<double>(Info.D);
    for (const double v : {R.MaxX, Info.MinX, R.SumX, R.SumY, R.SumXX, R.TotalSumSq, R.MaxY}) {
        const double a = std::fabs(v);
        if (a != 0.0 && !(a >= 0x1p-300 && a <= 0x1p300))
            return true;
    }
    const double n = Count, perItem = 1.0 / n, rootPerItem = std::sqrt(perItem);
    const double unit = (n + 4.0) * 0x1.0001p-53;
    const double sxx = d * perItem, perRootSxx = 1.0 / std::sqrt(sxx);
    const double meanX = R.SumX * perItem, absMeanX = std::fabs(meanX),
                 absMeanY = std::fabs(R.SumY * perItem);
    const double rootTss = std::sqrt(R.TotalSumSq);
    const double largestX = std::max(std::fabs(R.MaxX), std::fabs(Info.MinX));
    // Σ|x|, Σ|y| (by Cauchy–Schwarz about the mean), Σ|xy| and the exact slope's |a| ≤ √(SST/Sxx).
    const double sumAbsY = n * (absMeanY + rootPerItem * rootTss);
    const double slope = rootTss * perRootSxx;
    const double errX = unit * n * largestX, errY = unit * sumAbsY, errXY = errY * largestX,
                 errXX = unit * R.SumXX;
    // Beyond first order when the errors could eat a good part of D.
    if (4.0 * (n * errXX + 2.0 * std::fabs(R.SumX) * errX) > d)
        return true;
    const double v1 = errY + slope * errX;
    const double w =
        errXY + absMeanX * errY + absMeanY * errX + 2.0 * slope * absMeanX * errX + slope * errXX;
    const double spread = std::max(R.MaxX - meanX, meanX - Info.MinX);
    const double shift = v1 * perItem + spread * perRootSxx * (w * perRootSxx) +
                         0x1p-53 * (slope * largestX + absMeanY + slope * absMeanX);
    // |MaxY|, |ȳ| and half the root mean square deviation of y (which is at most 2·max|y|) lie at
    // or below the largest |Y|.
    const double scale = std::max({std::fabs(R.MaxY), 0.99 * absMeanY, 0.45 * rootPerItem * rootTss});
    return shift > 0.5e-10 * scale;
}

// Whether a value and its square are normal doubles (or zero), so that the sums about the means
// lose nothing to underflow and nothing overflows.
bool Representable(double V) {
    const double a = std::fabs(V);
    return a == 0.0 || (a >= 0x1p-511 && a < 0x1p512);
}

// Where the line of the raw sums lies more than 1e-10 of the scale of Y from the least-squares
// line, the line from sums about the means replaces it, with ResidualSumSq, TotalSumSq and RSquared
// of that line; the running sums and maxima stay. Nothing here can raise a fault: the values
// are normal, and a result beyond the double range leaves the fit as it was.
void MendLine(const double* X, const double* Y, std::int32_t Count, TFitResult& R) {
    const Extended n = Count;
    TCentredSums sums(static_cast<double>(Extended(R.SumX) / n), static_cast<double>(Extended(R.SumY) / n));
    double minX = X[1], maxX = X[1], maxAbsY = 0;
    for (std::int32_t i = 1; i <= Count; ++i) {
        if (!Representable(X[i]) || !Representable(Y[i]))
            return;
        sums.Add(X[i], Y[i]);
        minX = std::min(minX, X[i]);
        maxX = std::max(maxX, X[i]);
        maxAbsY = std::max(maxAbsY, std::fabs(Y[i]));
    }
    TLine line;
    if (!CentredLine(sums, line) || !LinesDiffer({R.Slope, R.Intercept}, line, minX, maxX, maxAbsY))
        return;
    // Residuals at their own scale: yᵢ − a·xᵢ − b = dyᵢ − a·dxᵢ − (a·X0 + b − Y0).
    const Extended offset = LineOffset(line.A, line.B, sums.X0, sums.Y0);
    Extended rss = 0;
    for (std::int32_t i = 1; i <= Count; ++i) {
        const Extended e =
            (Extended(Y[i]) - sums.Y0) - Extended(line.A) * (Extended(X[i]) - sums.X0) - offset;
        rss += e * e;
    }
    Extended tss = sums.Syy();
    if (tss < Extended(0))
        tss = 0;
    const double rssRounded = rss <= Extended(DBL_MAX) ? static_cast<double>(rss) : INFINITY;
    double tssRounded = tss <= Extended(DBL_MAX) ? static_cast<double>(tss) : INFINITY;
    if (std::isinf(rssRounded) || std::isinf(tssRounded))
        return;
    if (tssRounded == 0.0)
        tssRounded = ZeroGuard;
    const Extended r2 = Extended(1.0) - Extended(rssRounded) / tssRounded;
    if (!(r2 >= Extended(-DBL_MAX)))
        return;
    R.Slope = line.A;
    R.Intercept = line.B;
    R.ResidualSumSq = rssRounded;
    R.TotalSumSq = tssRounded;
    R.RSquared = static_cast<double>(r2);
}

} // namespace

// A fault is rare, so the run first goes through at full speed and only then asks the sticky
// flags whether anything was raised. If so, it starts again from the fields as they were and
// repeats every step with its own check; being the same arithmetic in the same order, the
// repetition meets the first fault at the very step where it arose and stops there. The test
// cannot overtake the arithmetic: every value of the fast run ends up in Result, memory the
// library call might read, so all of it is stored before the call.
void ComputeFit(const TItemList& Items, bool ThroughOrigin, TFitResult& Result) {
    // No caller fits an empty list; there is nothing to fit, so the last fit stays.
    const std::int32_t count = std::min(Items.Count, MaxItems);
    if (count < 1)
        return;
    const TFitResult before = Result;
    // Clearing rewrites the whole floating-point environment; testing first is far cheaper.
    if (RaisedFaults() != 0)
        ClearFaults();
    TRunInfo info;
    if (Fit<false>(Items.X, Items.Y, count, ThroughOrigin, Result, info)) {
        if (!ThroughOrigin && !info.Guarded && count >= 2 && MayBeInaccurate(Result, info, count))
            MendLine(Items.X, Items.Y, count, Result);
        return;
    }
    Result = before;
    ClearFaults();
    Fit<true>(Items.X, Items.Y, count, ThroughOrigin, Result, info);
}
