#include "stats/Statistics.h"

#include "model/ExtendedChoice.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using Extended = ExtendedReal;

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Boost.Math reports its domain errors and overflows as values instead of exceptions (every
// argument is checked before the call anyway), and works in double, not in a wider type that
// differs from one machine to another.
namespace policies = boost::math::policies;
using TPolicy = policies::policy<
    policies::domain_error<policies::ignore_error>, policies::pole_error<policies::ignore_error>,
    policies::overflow_error<policies::ignore_error>, policies::evaluation_error<policies::ignore_error>,
    policies::rounding_error<policies::ignore_error>, policies::promote_double<false>,
    policies::promote_float<false>>;
using TStudent = boost::math::students_t_distribution<double, TPolicy>;
using TFisher = boost::math::fisher_f_distribution<double, TPolicy>;

// Rounds an extended result to double once and remembers whether it left the double range.
// Every input is finite, so an infinity here is always an overflow.
class TRounder {
public:
    double operator()(Extended Value) {
        const double rounded = static_cast<double>(Value);
        Overflowed = Overflowed || std::isinf(rounded);
        return rounded;
    }
    // The fit's own message for the same fault.
    void ThrowIfOverflowed(bool FlagsWereClear) const {
        if (FlagsWereClear && RaisedFaults() != 0)
            ClearFaults();
        if (Overflowed)
            throw EFloatingPointError("Floating point overflow");
    }

private:
    bool Overflowed = false;
};

// √Value of a rounded, never negative, value: correctly rounded, the same on every machine.
double Root(double Value) {
    return std::sqrt(std::max(Value, 0.0));
}

// An estimate divided by its standard error; a perfect fit leaves the error 0.
double TValue(TRounder& Round, double Estimate, double Se) {
    if (Se != 0.0)
        return Round(Extended(Estimate) / Se);
    if (Estimate == 0.0)
        return NotAvailable;
    return Estimate > 0.0 ? Infinity : -Infinity;
}

// The uncentred sums, formed in the same pass as the centred ones.
struct TSums {
    Extended XX = 0, YY = 0;
    bool SameX = true, SameY = true;
};

// A sum of extended values with the rounding error of each addition kept aside (Knuth's
// two-sum), for the one place where terms of a million cancel down to a residual of one.
class TCompensatedSum {
public:
    void Add(Extended Value) {
        const Extended sum = Total + Value;
        const Extended back = sum - Total;
        Error += (Total - (sum - back)) + (Value - back);
        Total = sum;
    }
    Extended Value() const { return Total + Error; }

private:
    Extended Total = 0, Error = 0;
};

// The high 26 bits of a double; the low 27 bits are Value − High(Value), exactly.
double High(double Value) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(Value) & ~((std::uint64_t{1} << 27) - 1));
}

// a·m + b − n at the provisional means m and n: how far the line passes from that centre. Far
// from the origin a·m is large and this is small, so it is summed from exact partial products:
// a and m split into halves of 26 and 27 bits, whose products need at most 54 bits.
Extended LineOffset(double A, double B, double MeanX, double MeanY) {
    const double aHigh = High(A), aLow = A - aHigh, mHigh = High(MeanX), mLow = MeanX - mHigh;
    TCompensatedSum sum;
    sum.Add(Extended(aHigh) * mHigh);
    sum.Add(Extended(aHigh) * mLow);
    sum.Add(Extended(aLow) * mHigh);
    sum.Add(Extended(aLow) * mLow);
    sum.Add(Extended(B));
    sum.Add(-Extended(MeanY));
    return sum.Value();
}

// The centred sums about provisional means (doubles near the means), each corrected by the sum
// of the deviations, and the residuals of the fitted line. The deviation of a double from a
// nearby double is exact, so a residual is formed at its own scale, and is exactly 0 for items
// on the line: yᵢ − a·xᵢ − b = (yᵢ − ȳ₀) − a·(xᵢ − x̄₀) − (a·x̄₀ + b − ȳ₀).
struct TCentred {
    Extended MeanX, MeanY, Sxx, Syy, Sxy, Sse;
};

// One pass over the items. The provisional means come from the fit's own sums: near enough, as
// the correction by the deviations' sum takes care of the rest.
TCentred Centre(const TItemList& Items, std::int32_t Count, const TFitResult& Fit, double A, double B,
                TStatistics& Stats, TRounder& Round, TSums& Sums) {
    const Extended n = Count;
    const double mx = static_cast<double>(Fit.SumX / n), my = static_cast<double>(Fit.SumY / n);
    const double x1 = Items.X[1], y1 = Items.Y[1];
    const Extended offset = LineOffset(A, B, mx, my);
    Extended dxSum = 0, dySum = 0, sxx = 0, syy = 0, sxy = 0, sse = 0;
    const auto size = static_cast<std::size_t>(Count);
    Stats.Fitted.resize(size);
    Stats.Residuals.resize(size);
    Stats.ResidualSquares.resize(size);
    for (std::int32_t i = 1; i <= Count; ++i) {
        const double x = Items.X[i], y = Items.Y[i];
        Sums.XX += Extended(x) * x;
        Sums.YY += Extended(y) * y;
        Sums.SameX = Sums.SameX && x == x1;
        Sums.SameY = Sums.SameY && y == y1;
        const Extended dx = Extended(x) - mx, dy = Extended(y) - my;
        dxSum += dx;
        dySum += dy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        const Extended e = dy - Extended(A) * dx - offset;
        const Extended e2 = e * e;
        sse += e2;
        const auto k = static_cast<std::size_t>(i - 1);
        Stats.Fitted[k] = Round(Extended(A) * x + B);
        Stats.Residuals[k] = Round(e);
        Stats.ResidualSquares[k] = Round(e2);
    }
    TCentred c;
    c.MeanX = Extended(mx) + dxSum / n;
    c.MeanY = Extended(my) + dySum / n;
    c.Sxx = Sums.SameX ? Extended(0) : sxx - dxSum * dxSum / n;
    c.Syy = Sums.SameY ? Extended(0) : syy - dySum * dySum / n;
    c.Sxy = Sums.SameX || Sums.SameY ? Extended(0) : sxy - dxSum * dySum / n;
    // A sum of squares keeps its sign through the correction up to the last bits.
    if (c.Sxx < Extended(0))
        c.Sxx = 0;
    if (c.Syy < Extended(0))
        c.Syy = 0;
    c.Sse = sse;
    return c;
}

void Describe(const TSums& Sums, const TCentred& C, std::int32_t Count, TStatistics& Stats, TRounder& Round) {
    const Extended n = Count;
    Stats.SumYY = Round(Sums.YY);
    Stats.SumXXExact = Round(Sums.XX);
    if (Stats.Intercept)
        Stats.D = Round(n * Stats.SumXX - Extended(Stats.SumX) * Stats.SumX);
    Stats.MeanX = Round(C.MeanX);
    Stats.MeanXLow = Round(C.MeanX - Stats.MeanX);
    Stats.MeanY = Round(C.MeanY);
    Stats.Sxx = Round(C.Sxx);
    Stats.Syy = Round(C.Syy);
    Stats.Sxy = Round(C.Sxy);
    if (Count >= 2) {
        Stats.SdX = Root(Round(C.Sxx / (Count - 1)));
        Stats.SdY = Root(Round(C.Syy / (Count - 1)));
    }
    if (Stats.Intercept && C.Sxx > Extended(0) && C.Syy > Extended(0)) {
        const double r2 = Round(C.Sxy * C.Sxy / (C.Sxx * C.Syy));
        Stats.R = std::copysign(Root(std::min(r2, 1.0)), Stats.Sxy);
    }
}

void Infer(const TSums& Sums, const TCentred& C, std::int32_t Count, TStatistics& Stats, TRounder& Round) {
    const Extended n = Count;
    const std::int32_t df = Stats.Df;
    if (df < 1)
        return;
    if (Stats.Intercept)
        Stats.RSquaredAdj = Round(1.0 - (1.0 - Extended(Stats.RSquared)) * (Count - 1) / df);
    Stats.S = Root(Round(C.Sse / df));
    // Without spread in x the slope is not determined, nor how sure it is.
    const bool spread = Stats.Intercept ? C.Sxx > Extended(0) : Sums.XX > Extended(0);
    if (!spread)
        return;
    const Extended divisor = Stats.Intercept ? C.Sxx : Sums.XX;
    Stats.SeA = Root(Round(C.Sse / (divisor * df)));
    Stats.TA = TValue(Round, Stats.A, Stats.SeA);
    Stats.PA = TwoSidedP(Stats.TA, df);
    if (!Stats.Intercept) {
        Stats.F = std::isinf(Stats.TA) ? Infinity : Round(Extended(Stats.TA) * Stats.TA);
        Stats.PF = Stats.PA;
        return;
    }
    // se(b)² = s² (1/n + x̄²/Sxx) = s² ΣX² / (n Sxx).
    Stats.SeB = Root(Round(C.Sse * Sums.XX / (C.Sxx * n * df)));
    Stats.TB = TValue(Round, Stats.B, Stats.SeB);
    Stats.PB = TwoSidedP(Stats.TB, df);
    if (C.Sse == Extended(0)) {
        Stats.F = C.Syy > Extended(0) ? Infinity : NotAvailable;
        Stats.PF = C.Syy > Extended(0) ? 0.0 : NotAvailable;
    } else {
        Stats.F = Round((C.Syy - C.Sse) * df / C.Sse);
        // A line worse than the mean (a fit that lost its digits) explains nothing.
        Stats.PF =
            Stats.F <= 0.0 ? 1.0 : boost::math::cdf(boost::math::complement(TFisher(1.0, df), Stats.F));
    }
}

// The quantile and the intervals of the estimates at Stats.Level; none without a standard error.
void Intervals(TStatistics& Stats, TRounder& Round) {
    Stats.TQuantile = Stats.CiALo = Stats.CiAHi = Stats.CiBLo = Stats.CiBHi = NotAvailable;
    if (std::isnan(Stats.SeA) || !(Stats.Level > 0.0 && Stats.Level < 1.0))
        return;
    Stats.TQuantile = StudentQuantile((1.0 + Stats.Level) / 2.0, Stats.Df);
    const Extended q = Stats.TQuantile;
    Stats.CiALo = Round(Stats.A - q * Stats.SeA);
    Stats.CiAHi = Round(Stats.A + q * Stats.SeA);
    if (std::isnan(Stats.SeB))
        return;
    Stats.CiBLo = Round(Stats.B - q * Stats.SeB);
    Stats.CiBHi = Round(Stats.B + q * Stats.SeB);
}

} // namespace

void ApplyLevel(TStatistics& Stats, double Level) {
    const bool flagsWereClear = RaisedFaults() == 0;
    Stats.Level = Level;
    TRounder round;
    Intervals(Stats, round);
    round.ThrowIfOverflowed(flagsWereClear);
}

double StudentQuantile(double P, std::int32_t Df) {
    if (Df < 1 || !(P > 0.0 && P < 1.0))
        return NotAvailable;
    return boost::math::quantile(TStudent(Df), P);
}

double TwoSidedP(double T, std::int32_t Df) {
    if (Df < 1 || std::isnan(T))
        return NotAvailable;
    if (std::isinf(T))
        return 0.0;
    return 2.0 * boost::math::cdf(boost::math::complement(TStudent(Df), std::fabs(T)));
}

TStatistics ComputeStatistics(const TItemList& Items, bool ThroughOrigin, const TFitResult& Fit,
                              double Level) {
    const bool flagsWereClear = RaisedFaults() == 0;
    TStatistics stats;
    stats.Intercept = !ThroughOrigin;
    const std::int32_t count = std::clamp(Items.Count, 0, MaxItems);
    stats.N = count;
    stats.Df = std::max(0, count - (ThroughOrigin ? 1 : 2));
    stats.Level = Level;
    if (count < 1)
        return stats;
    stats.SumX = Fit.SumX;
    stats.SumY = Fit.SumY;
    stats.SumXY = Fit.SumXY;
    stats.SumXX = Fit.SumXX;
    stats.A = Fit.Slope;
    stats.B = ThroughOrigin ? 0.0 : Fit.Intercept;
    stats.RSquared = Fit.RSquared;

    TRounder round;
    TSums sums;
    const TCentred centred = Centre(Items, count, Fit, stats.A, stats.B, stats, round, sums);
    stats.Sse = round(centred.Sse);
    Describe(sums, centred, count, stats, round);
    Infer(sums, centred, count, stats, round);
    Intervals(stats, round);
    round.ThrowIfOverflowed(flagsWereClear);
    return stats;
}

TPrediction Predict(const TStatistics& Stats, double X0) {
    TPrediction p{NotAvailable, NotAvailable, NotAvailable, NotAvailable, NotAvailable};
    if (Stats.N < 1)
        return p;
    const bool flagsWereClear = RaisedFaults() == 0;
    TRounder round;
    const Extended y = Extended(Stats.A) * X0 + Stats.B;
    p.Y = round(y);
    if (!std::isnan(Stats.S) && !std::isnan(Stats.TQuantile) && !std::isnan(Stats.SeA)) {
        // g·s² is the variance of the fitted mean at x₀: s²(1/n + (x₀ − x̄)²/Sxx), or s²x₀²/ΣX².
        Extended g;
        if (Stats.Intercept) {
            const Extended dx = (Extended(X0) - Stats.MeanX) - Stats.MeanXLow;
            g = Extended(1.0) / Stats.N + dx * dx / Stats.Sxx;
        } else {
            g = Extended(X0) * X0 / Stats.SumXXExact;
        }
        const Extended ts = Extended(Stats.TQuantile) * Stats.S;
        const Extended ci = ts * Root(round(g));
        const Extended pi = ts * Root(round(1.0 + g));
        p.CiLo = round(y - ci);
        p.CiHi = round(y + ci);
        p.PiLo = round(y - pi);
        p.PiHi = round(y + pi);
    }
    round.ThrowIfOverflowed(flagsWereClear);
    return p;
}
