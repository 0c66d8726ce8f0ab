#include "stats/Statistics.h"

#include "regression/AccurateLine.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cfloat>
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

Extended Magnitude(Extended Value) {
    return Value < Extended(0) ? -Value : Value;
}

// Round's rare cases: zero, not a number, infinity, and values beyond the normal doubles.
[[gnu::noinline]] double RoundEdge(Extended Value, double Rounded) {
    if (IsNan(Value))
        return NotAvailable;
    if (!IsFinite(Value))
        return Rounded;
    if (Value == Extended(0))
        return Rounded;
    const Extended m = Magnitude(Value);
    if (m > Extended(DBL_MAX))
        return OutOfRange(TValueKind::Large, SignBit(Value));
    if (m < Extended(DBL_MIN))
        return OutOfRange(TValueKind::Small, SignBit(Value));
    // Just below DBL_MIN, rounded up to it, or just above DBL_MAX, rounded down to it.
    return Rounded;
}

// An extended result rounded to double once; one beyond the double range, or below its normal
// range, is marked so instead of shown as a wrong number. The common case costs one conversion
// and one test in double; a conversion out of range raises flags the caller clears.
[[gnu::always_inline]] inline double Round(Extended Value) {
    const double rounded = static_cast<double>(Value);
    const double m = std::fabs(rounded);
    if (m >= DBL_MIN && m <= DBL_MAX)
        return rounded;
    return RoundEdge(Value, rounded);
}

// √Value in the extended type: the value brought into the double range by an even power of two,
// rounded to double, its correctly rounded square root taken there (the same on every machine)
// and scaled back. Within the double range this is the root of the rounded value.
Extended Root(Extended Value) {
    if (IsNan(Value))
        return Value;
    if (!(Value > Extended(0)))
        return 0;
    Extended scaled = Value, factor = 1.0;
    while (scaled > Extended(0x1p400)) {
        scaled = scaled * Extended(0x1p-400);
        factor = factor * Extended(0x1p200);
    }
    while (scaled < Extended(0x1p-400)) {
        scaled = scaled * Extended(0x1p400);
        factor = factor * Extended(0x1p-200);
    }
    return Extended(std::sqrt(static_cast<double>(scaled))) * factor;
}

// An estimate divided by its standard error; a perfect fit leaves the error 0.
double TValue(double Estimate, Extended Se) {
    if (IsNan(Se) || std::isnan(Estimate))
        return NotAvailable;
    if (Se != Extended(0))
        return Round(Extended(Estimate) / Se);
    if (Estimate == 0.0)
        return NotAvailable;
    return Estimate > 0.0 ? Infinity : -Infinity;
}

// A p-value of a finite statistic too small for a double to hold with its digits (0 where it
// underflows) says so; only an infinite t or F gives p = 0.
double Floored(double P) {
    return P < PFloor ? TooSmall : P;
}

double POfT(double T, std::int32_t Df) {
    return std::isinf(T) || std::isnan(T) ? TwoSidedP(T, Df) : Floored(TwoSidedP(T, Df));
}

// The first pass: sums about provisional means, the range of x, the largest |y| and whether all x
// (all y) are equal.
struct TFirstPass {
    TCentredSums Sums;
    double MinX, MaxX, MaxAbsY;
    bool SameX, SameY;
};

// The provisional means come from the fit's own sums: near enough, as the correction by the
// deviations' sum takes care of the rest.
TFirstPass FirstPass(const TItemList& Items, std::int32_t Count, const TFitResult& Fit) {
    const Extended n = Count;
    TFirstPass p{TCentredSums(static_cast<double>(Fit.SumX / n), static_cast<double>(Fit.SumY / n)),
                 Items.X[1],
                 Items.X[1],
                 0.0,
                 true,
                 true};
    const double x1 = Items.X[1], y1 = Items.Y[1];
    for (std::int32_t i = 1; i <= Count; ++i) {
        const double x = Items.X[i], y = Items.Y[i];
        p.Sums.Add(x, y);
        p.MinX = std::min(p.MinX, x);
        p.MaxX = std::max(p.MaxX, x);
        p.MaxAbsY = std::max(p.MaxAbsY, std::fabs(y));
        p.SameX = p.SameX && x == x1;
        p.SameY = p.SameY && y == y1;
    }
    return p;
}

// The values the first pass gives, in the extended type: means, sums about them (exactly 0 for
// equal values) and the plain sums, Σx = n·x₀ + Σdx, Σx² = n·x₀² + 2x₀·Σdx + Σdx² and so on.
struct TMoments {
    Extended N, MeanX, MeanY, Sxx, Syy, Sxy, SumX, SumY, SumXX, SumYY, SumXY;
};

TMoments Moments(const TFirstPass& P) {
    const TCentredSums& s = P.Sums;
    TMoments m;
    m.N = s.Count;
    m.MeanX = s.MeanX();
    m.MeanY = s.MeanY();
    m.Sxx = P.SameX ? Extended(0) : std::max(s.Sxx(), Extended(0));
    m.Syy = P.SameY ? Extended(0) : std::max(s.Syy(), Extended(0));
    m.Sxy = P.SameX || P.SameY ? Extended(0) : s.Sxy();
    const Extended x0 = s.X0, y0 = s.Y0;
    m.SumX = m.N * x0 + s.Dx;
    m.SumY = m.N * y0 + s.Dy;
    m.SumXX = m.N * x0 * x0 + Extended(2.0) * x0 * s.Dx + s.Dxx;
    m.SumYY = m.N * y0 * y0 + Extended(2.0) * y0 * s.Dy + s.Dyy;
    m.SumXY = m.N * x0 * y0 + x0 * s.Dy + y0 * s.Dx + s.Dxy;
    return m;
}

// The line the statistics describe: the fit's, unless it is no least-squares line to 1e-10 of
// the largest |y|; with the slope undetermined, the mean of y (0 through the origin).
TLine ChooseLine(const TFirstPass& P, const TMoments& M, const TFitResult& Fit, TStatistics& Stats) {
    const TLine fit{Fit.Slope, Stats.Intercept ? Fit.Intercept : 0.0};
    Stats.SlopeUndetermined = Stats.Intercept ? (P.SameX || Stats.N < 2) : (P.SameX && P.MinX == 0.0);
    if (Stats.SlopeUndetermined)
        return {0.0, Stats.Intercept ? Round(M.MeanY) : 0.0};
    TLine exact = fit;
    if (Stats.Intercept) {
        if (!CentredLine(P.Sums, exact))
            return fit;
    } else {
        const Extended a = M.SumXY / M.SumXX;
        if (!(Magnitude(a) <= Extended(DBL_MAX)))
            return fit;
        exact = {static_cast<double>(a), 0.0};
    }
    Stats.OwnLine = LinesDiffer(fit, exact, P.MinX, P.MaxX, P.MaxAbsY);
    return Stats.OwnLine ? exact : fit;
}

// The second pass: fitted values and residuals at their own scale, yᵢ − a·xᵢ − b =
// dyᵢ − a·dxᵢ − (a·x₀ + b − y₀); exactly 0 for items on the line. Returns SSE.
Extended Residuals(const TItemList& Items, std::int32_t Count, const TCentredSums& Sums, TLine Line,
                   TStatistics& Stats) {
    const Extended offset = LineOffset(Line.A, Line.B, Sums.X0, Sums.Y0);
    const auto size = static_cast<std::size_t>(Count);
    Stats.Fitted.resize(size);
    Stats.Residuals.resize(size);
    Stats.ResidualSquares.resize(size);
    Extended sse = 0;
    for (std::int32_t i = 1; i <= Count; ++i) {
        const double x = Items.X[i], y = Items.Y[i];
        const Extended e = (Extended(y) - Sums.Y0) - Extended(Line.A) * (Extended(x) - Sums.X0) - offset;
        const Extended e2 = e * e;
        sse += e2;
        const auto k = static_cast<std::size_t>(i - 1);
        Stats.Fitted[k] = Round(Extended(Line.A) * x + Line.B);
        Stats.Residuals[k] = Round(e);
        Stats.ResidualSquares[k] = Round(e2);
    }
    return sse;
}

void Describe(const TMoments& M, std::int32_t Count, TStatistics& Stats) {
    Stats.SumX = Round(M.SumX);
    Stats.SumY = Round(M.SumY);
    Stats.SumXY = Round(M.SumXY);
    Stats.SumXX = Round(M.SumXX);
    Stats.SumYY = Round(M.SumYY);
    // n·Σx² − (Σx)² = n·Sxx, which is exactly 0 without spread.
    if (Stats.Intercept)
        Stats.D = Round(M.N * M.Sxx);
    Stats.MeanX = Round(M.MeanX);
    Stats.MeanY = Round(M.MeanY);
    Stats.Sxx = Round(M.Sxx);
    Stats.Syy = Round(M.Syy);
    Stats.Sxy = Round(M.Sxy);
    if (Count >= 2) {
        Stats.SdX = Round(Root(M.Sxx / Extended(Count - 1)));
        Stats.SdY = Round(Root(M.Syy / Extended(Count - 1)));
    }
    if (Stats.Intercept && M.Sxx > Extended(0) && M.Syy > Extended(0)) {
        const double r2 = Round(M.Sxy * M.Sxy / (M.Sxx * M.Syy));
        Stats.R = std::copysign(std::sqrt(std::min(r2, 1.0)), SignBit(M.Sxy) ? -1.0 : 1.0);
    }
    Stats.Wide.MeanX = M.MeanX;
    Stats.Wide.Sxx = M.Sxx;
    Stats.Wide.SumXX = M.SumXX;
}

// SST − SSE, what the line explains. With an intercept it is taken from the exact line's
// Sxy²/Sxx less what the shown line loses to it (n·c² at the centre, (a − a*)²·Sxx in slope), so
// that a small R² keeps its digits; through the origin SST − SSE directly.
Extended Explained(const TMoments& M, const TCentredSums& Sums, TLine Line, Extended Sse,
                   const TStatistics& Stats) {
    if (!Stats.Intercept)
        return M.Syy - Sse;
    if (Stats.SlopeUndetermined)
        return 0;
    const Extended exact = M.Sxy / M.Sxx, da = Extended(Line.A) - exact;
    const Extended centre =
        LineOffset(Line.A, Line.B, Sums.X0, Sums.Y0) + Extended(Line.A) * (Sums.Dx / M.N) - Sums.Dy / M.N;
    return M.Sxy * exact - M.N * centre * centre - da * da * M.Sxx;
}

void Infer(const TMoments& M, const TCentredSums& Sums, TLine Line, Extended Sse, TStatistics& Stats) {
    const Extended n = M.N;
    const std::int32_t df = Stats.Df;
    const Extended explained = Explained(M, Sums, Line, Sse, Stats);
    if (M.Syy > Extended(0)) {
        Stats.RSquared = Round(explained / M.Syy);
        if (Stats.Intercept && df >= 1)
            Stats.RSquaredAdj =
                Round(Extended(1.0) - (M.Syy - explained) / M.Syy * Extended(Stats.N - 1) / df);
    } else {
        Stats.RSquaredUndefined = true;
    }
    if (df < 1)
        return;
    const Extended variance = Sse / df; // s²
    Stats.Wide.S = Root(variance);
    Stats.S = Round(Stats.Wide.S);
    if (Stats.SlopeUndetermined) {
        // The mean alone: se(b) = s/√n.
        if (Stats.Intercept) {
            Stats.Wide.SeB = Root(variance / n);
            Stats.SeB = Round(Stats.Wide.SeB);
            Stats.TB = TValue(Stats.B, Stats.Wide.SeB);
            Stats.PB = POfT(Stats.TB, df);
        }
        return;
    }
    const Extended divisor = Stats.Intercept ? M.Sxx : M.SumXX;
    Stats.Wide.SeA = Root(variance / divisor);
    Stats.SeA = Round(Stats.Wide.SeA);
    Stats.TA = TValue(Stats.A, Stats.Wide.SeA);
    Stats.PA = POfT(Stats.TA, df);
    if (!Stats.Intercept) {
        // t² without its square root: a²·ΣX²/s².
        Stats.F = std::isinf(Stats.TA) ? Infinity : Round(Extended(Stats.A) * Stats.A * divisor / variance);
        Stats.PF = Stats.PA;
        return;
    }
    // se(b)² = s² (1/n + x̄²/Sxx) = s² ΣX² / (n Sxx).
    Stats.Wide.SeB = Root(variance * M.SumXX / (M.Sxx * n));
    Stats.SeB = Round(Stats.Wide.SeB);
    Stats.TB = TValue(Stats.B, Stats.Wide.SeB);
    Stats.PB = POfT(Stats.TB, df);
    if (Sse == Extended(0)) {
        Stats.F = M.Syy > Extended(0) ? Infinity : NotAvailable;
        Stats.PF = M.Syy > Extended(0) ? 0.0 : NotAvailable;
    } else {
        Stats.F = Round(explained * Extended(df) / Sse);
        // A line worse than the mean explains nothing.
        Stats.PF = Stats.F <= 0.0
                       ? 1.0
                       : Floored(boost::math::cdf(boost::math::complement(TFisher(1.0, df), Stats.F)));
    }
}

// The quantile and the intervals of the estimates at Stats.Level; none without a standard error.
void Intervals(TStatistics& Stats) {
    Stats.TQuantile = Stats.CiALo = Stats.CiAHi = Stats.CiBLo = Stats.CiBHi = NotAvailable;
    const bool a = !IsNan(Stats.Wide.SeA), b = !IsNan(Stats.Wide.SeB);
    if (!(a || b) || !(Stats.Level > 0.0 && Stats.Level < 1.0))
        return;
    Stats.TQuantile = TwoSidedQuantile(Stats.Level, Stats.Df);
    const Extended q = Stats.TQuantile;
    if (a) {
        Stats.CiALo = Round(Stats.A - q * Stats.Wide.SeA);
        Stats.CiAHi = Round(Stats.A + q * Stats.Wide.SeA);
    }
    if (b) {
        Stats.CiBLo = Round(Stats.B - q * Stats.Wide.SeB);
        Stats.CiBHi = Round(Stats.B + q * Stats.Wide.SeB);
    }
}

// Clears what the rounding of tiny or huge values raised, when nothing was raised before.
class TFlagKeeper {
public:
    TFlagKeeper() : WereClear(RaisedFaults() == 0) {}
    ~TFlagKeeper() {
        if (WereClear && RaisedFaults() != 0)
            ClearFaults();
    }
    TFlagKeeper(const TFlagKeeper&) = delete;
    TFlagKeeper& operator=(const TFlagKeeper&) = delete;

private:
    bool WereClear;
};

} // namespace

TValueKind KindOf(double Value) {
    if (!std::isnan(Value))
        return TValueKind::Number;
    const std::uint64_t payload = std::bit_cast<std::uint64_t>(Value) & 0x7ffffffffffffu;
    if (payload == (std::bit_cast<std::uint64_t>(TooLarge) & 0x7ffffffffffffu))
        return TValueKind::Large;
    if (payload == (std::bit_cast<std::uint64_t>(TooSmall) & 0x7ffffffffffffu))
        return TValueKind::Small;
    return TValueKind::Missing;
}

double OutOfRange(TValueKind Kind, bool Negative) {
    const double mark = Kind == TValueKind::Large ? TooLarge : TooSmall;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(mark) |
                                 (Negative ? std::uint64_t{1} << 63 : 0));
}

void ApplyLevel(TStatistics& Stats, double Level) {
    const TFlagKeeper flags;
    Stats.Level = Level;
    Intervals(Stats);
}

double StudentQuantile(double P, std::int32_t Df) {
    if (Df < 1 || !(P > 0.0 && P < 1.0))
        return NotAvailable;
    return boost::math::quantile(TStudent(Df), P);
}

double TwoSidedQuantile(double Level, std::int32_t Df) {
    if (Df < 1 || !(Level > 0.0 && Level < 1.0))
        return NotAvailable;
    return boost::math::quantile(boost::math::complement(TStudent(Df), (1.0 - Level) / 2.0));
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
    const TFlagKeeper flags;
    TStatistics stats;
    stats.Intercept = !ThroughOrigin;
    const std::int32_t count = std::clamp(Items.Count, 0, MaxItems);
    stats.N = count;
    stats.Level = Level;
    if (count < 1) {
        stats.Df = 0;
        return stats;
    }
    const TFirstPass pass = FirstPass(Items, count, Fit);
    const TMoments moments = Moments(pass);
    // Items whose sums leave the double range have no successful fit: its fault stands, and no
    // statistics are shown of what a fault left behind.
    for (const Extended sum : {moments.SumX, moments.SumY, moments.SumXY, moments.SumXX})
        if (!(Magnitude(sum) <= Extended(DBL_MAX)))
            throw EFloatingPointError("Floating point overflow");
    const TLine line = ChooseLine(pass, moments, Fit, stats);
    const std::int32_t parameters = (ThroughOrigin ? 1 : 2) - (stats.SlopeUndetermined ? 1 : 0);
    stats.Df = std::max(0, count - parameters);
    stats.A = stats.SlopeUndetermined ? NotAvailable : line.A;
    stats.B = line.B;
    const Extended sse = Residuals(Items, count, pass.Sums, line, stats);
    stats.Sse = Round(sse);
    Describe(moments, count, stats);
    Infer(moments, pass.Sums, line, sse, stats);
    Intervals(stats);
    return stats;
}

TPrediction Predict(const TStatistics& Stats, double X0) {
    TPrediction p{NotAvailable, NotAvailable, NotAvailable, NotAvailable, NotAvailable};
    if (Stats.N < 1 || Stats.SlopeUndetermined)
        return p;
    const TFlagKeeper flags;
    const Extended y = Extended(Stats.A) * X0 + Stats.B;
    Extended ends[4] = {0, 0, 0, 0};
    const bool intervals = !IsNan(Stats.Wide.S) && !std::isnan(Stats.TQuantile) && !IsNan(Stats.Wide.SeA);
    if (intervals) {
        // g·s² is the variance of the fitted mean at x₀: s²(1/n + (x₀ − x̄)²/Sxx), or s²x₀²/ΣX².
        Extended g;
        if (Stats.Intercept) {
            const Extended dx = Extended(X0) - Stats.Wide.MeanX;
            g = Extended(1.0) / Stats.N + dx * dx / Stats.Wide.Sxx;
        } else {
            g = Extended(X0) * X0 / Stats.Wide.SumXX;
        }
        const Extended ts = Extended(Stats.TQuantile) * Stats.Wide.S;
        const Extended ci = ts * Root(g), pi = ts * Root(Extended(1.0) + g);
        ends[0] = y - ci;
        ends[1] = y + ci;
        ends[2] = y - pi;
        ends[3] = y + pi;
    }
    // Only a result beyond the double range is a fault, never what leads to it.
    for (const Extended v : {y, ends[0], ends[1], ends[2], ends[3]})
        if (Magnitude(v) > Extended(DBL_MAX))
            throw EFloatingPointError("Floating point overflow");
    p.Y = Round(y);
    if (intervals) {
        p.CiLo = Round(ends[0]);
        p.CiHi = Round(ends[1]);
        p.PiLo = Round(ends[2]);
        p.PiHi = Round(ends[3]);
    }
    return p;
}
