#include "regression/AccurateLine.h"

#include <bit>
#include <cfloat>

namespace {

using Extended = ExtendedReal;

// The high 26 bits of a double; the low 27 bits are Value − High(Value), exactly.
double High(double Value) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(Value) & ~((std::uint64_t{1} << 27) - 1));
}

Extended Magnitude(Extended Value) {
    return Value < Extended(0) ? -Value : Value;
}

} // namespace

// a and m split into halves of 26 and 27 bits, whose products need at most 54 bits.
Extended LineOffset(double A, double B, double M, double N) {
    const double aHigh = High(A), aLow = A - aHigh, mHigh = High(M), mLow = M - mHigh;
    TCompensatedSum sum;
    sum.Add(Extended(aHigh) * mHigh);
    sum.Add(Extended(aHigh) * mLow);
    sum.Add(Extended(aLow) * mHigh);
    sum.Add(Extended(aLow) * mLow);
    sum.Add(Extended(B));
    sum.Add(-Extended(N));
    return sum.Value();
}

bool CentredLine(const TCentredSums& Sums, TLine& Line) {
    const Extended sxx = Sums.Sxx();
    if (!(sxx > Extended(0)))
        return false;
    const Extended a = Sums.Sxy() / sxx;
    if (!(Magnitude(a) <= Extended(DBL_MAX)))
        return false;
    const double slope = static_cast<double>(a);
    // b = ȳ − a·x̄ = (Y0 − a·X0) + (Σdy − a·Σdx)/n, the first part from exact products.
    const Extended b = (Sums.Dy - Extended(slope) * Sums.Dx) / Extended(Sums.Count) -
                       LineOffset(slope, 0.0, Sums.X0, Sums.Y0);
    if (!(Magnitude(b) <= Extended(DBL_MAX)))
        return false;
    Line = {slope, static_cast<double>(b)};
    return true;
}

bool LinesDiffer(TLine L, TLine M, double MinX, double MaxX, double MaxAbsY) {
    const Extended da = Extended(L.A) - M.A, db = Extended(L.B) - M.B;
    const Extended limit = Extended(1e-10) * MaxAbsY;
    return Magnitude(da * MinX + db) > limit || Magnitude(da * MaxX + db) > limit;
}
