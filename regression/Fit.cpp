#include "regression/Fit.h"

#include "model/ExtendedChoice.h"

#include <algorithm>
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

// Returns false when the fast run has met a fault; it stops after the pass where that happened,
// as going on with infinities and not-a-numbers only costs time (the x87 unit takes them
// slowly).
template <bool Checked>
bool Fit(const double* X, const double* Y, std::int32_t Count, bool ThroughOrigin, TFitResult& R) {
    using S = TStep<Checked>;
    const Extended n = Count;

    // Of equal values the earliest stays: the comparison is strict.
    R.MaxX = X[1];
    for (std::int32_t i = 1; i <= Count; ++i)
        if (S::Evaluate([&] { return X[i] > R.MaxX; }))
            R.MaxX = X[i];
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
        if (d == 0.0)
            R.SumXX = ZeroGuard;
        const auto divisor = [&] { return n * R.SumXX - Extended(R.SumX) * R.SumX; };
        S::Store(R.Slope, [&] { return (n * R.SumXY - Extended(R.SumX) * R.SumY) / divisor(); });
        S::Store(R.Intercept,
                 [&] { return (Extended(R.SumXX) * R.SumY - Extended(R.SumX) * R.SumXY) / divisor(); });
    } else {
        if (R.SumXX == 0.0)
            R.SumXX = ZeroGuard;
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

    if (R.TotalSumSq == 0.0)
        R.TotalSumSq = ZeroGuard;
    S::Store(R.RSquared, [&] { return 1.0 - Extended(R.ResidualSumSq) / R.TotalSumSq; });
    return !S::Faulted();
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
    if (Fit<false>(Items.X, Items.Y, count, ThroughOrigin, Result))
        return;
    Result = before;
    ClearFaults();
    Fit<true>(Items.X, Items.Y, count, ThroughOrigin, Result);
}
