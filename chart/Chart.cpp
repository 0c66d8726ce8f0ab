#include "chart/Chart.h"

#include "chart/Shown.h"
#include "model/ExtendedChoice.h"
#include "model/NumberEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#ifdef REGRESE_NATIVE_EXTENDED
#include <emmintrin.h>
#endif

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// Where the origin of the chart sits, and how far from it the largest X and Y land.
constexpr std::int64_t OriginX = 30, OriginY = 150;
constexpr double SpanX = 300, SpanY = 100;

// Quotients too large for pixel arithmetic (and infinities) become this far-off value on their own
// side, so that such points stay off the surface and no conversion can fault.
constexpr std::int64_t FarOff = std::int64_t{1} << 62;

// R: the nearest integer, a tie going to the even one.
std::int64_t RoundPixel(ExtendedReal Q) {
    if (IsNan(Q))
        return FarOff;
    if (Abs(Q) >= ExtendedReal(FarOff))
        return SignBit(Q) ? -FarOff : FarOff;
    return RoundToInt64(Q);
}

// R(Span · v / Scale): the product first, then the quotient, both in extended precision.
std::int64_t ScaledRound(double Span, double V, double Scale) {
    return RoundPixel(ExtendedReal(Span) * V / Scale);
}

// The surface takes 32-bit coordinates; anything beyond stays beyond the edge it lies past.
int Coord(std::int64_t V) {
    return static_cast<int>(
        std::clamp<std::int64_t>(V, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// a·x + b in extended precision, stored as a double. A value past the double range becomes an
// infinity here without raising the overflow flag a plain conversion would.
double LineValue(double A, double X, double B) {
    const ExtendedReal v = ExtendedReal(A) * X + B;
    // At and above the midpoint between DBL_MAX and 2^1024 (0x1.fffffffffffff8p1023) the rounding
    // to double gives infinity.
    constexpr ExtendedReal Limit = MakeExtended(0xfffffffffffffc00, 1023);
    if (Abs(v) >= Limit)
        return SignBit(v) ? -HUGE_VAL : HUGE_VAL;
    return static_cast<double>(v);
}

} // namespace

std::int64_t PixelX(double X, double XScale) {
    return OriginX + ScaledRound(SpanX, X, XScale);
}

std::int64_t PixelY(double Y, double YScale) {
    return OriginY - ScaledRound(SpanY, Y, YScale);
}

namespace {

// Whether 2^-500 ≤ |x| ≤ 2^500; false for a NaN, without raising the invalid flag.
bool ModerateMagnitude(double X) {
    const double a = std::fabs(X);
    return std::isgreaterequal(a, 0x1p-500) && std::islessequal(a, 0x1p500);
}

// R(Span · v / Scale) from Factor = Span / Scale rounded to double, when that surely gives what
// ScaledRound gives; false when it may not. Let Q be the exact Span · v / Scale. Extended precision
// rounds twice, to E = Q(1 + a)(1 + b) with |a|, |b| ≤ 2^-64. With Span between 1 and 2^10 and v and
// Scale of moderate magnitude nothing overflows or underflows in doubles, and the two roundings
// there give d = Q(1 + c)(1 + e) with |c|, |e| ≤ 2^-53, so |E − d| < |d| · 2^-51. When d lies
// farther than |d| · 2^-50 from every half-integer, E lies strictly between the same two
// half-integers as d, so both round to the same integer and ties never come in. For the few values
// that close to a half-integer (under 2^-40 away on the chart's 300 pixels), and for zero, the
// caller falls back on extended precision. No step raises a floating-point flag but inexact. With
// the software type the x87 unit's speed is not there to keep, so its SSE shortcut is left out.
#ifdef REGRESE_NATIVE_EXTENDED
bool RoundThroughFactor(double V, double Factor, std::int64_t& Result) {
    if (!ModerateMagnitude(V))
        return false;
    const double d = V * Factor;
    if (!(std::fabs(d) < 0x1p31))
        return false;
    // Rounds to nearest, as llrintl does, without a branch on the fraction. The 32-bit conversion
    // is there on i386 too; a d that rounds to 2^31 gives -2^31, which the test below refuses.
    const std::int64_t nearest = _mm_cvtsd_si32(_mm_set_sd(d));
    // d − nearest is exact, and the half-integer nearest to d lies 0.5 − |d − nearest| away.
    if (!(0.5 - std::fabs(d - static_cast<double>(nearest)) > std::fabs(d) * 0x1p-50))
        return false;
    Result = nearest;
    return true;
}
#endif

} // namespace

TPixelMapping::TPixelMapping(double ScaleX, double ScaleY)
    : XScale(ScaleX), YScale(ScaleY),
      // A factor of zero stands for a scale outside the moderate range: every value then goes the
      // extended way.
      FactorX(ModerateMagnitude(XScale) ? SpanX / XScale : 0.0),
      FactorY(ModerateMagnitude(YScale) ? SpanY / YScale : 0.0) {}

std::int64_t TPixelMapping::X(double X) const {
#ifdef REGRESE_NATIVE_EXTENDED
    std::int64_t r;
    if (FactorX != 0.0 && RoundThroughFactor(X, FactorX, r))
        return OriginX + r;
#endif
    return PixelX(X, XScale);
}

std::int64_t TPixelMapping::Y(double Y) const {
#ifdef REGRESE_NATIVE_EXTENDED
    std::int64_t r;
    if (FactorY != 0.0 && RoundThroughFactor(Y, FactorY, r))
        return OriginY - r;
#endif
    return PixelY(Y, YScale);
}

void DrawChart(TCanvas& Surface, const TItemList& Items, const TFitResult& Fit, char16_t DecimalSeparator) {
    const double xScale = Fit.MaxX == 0.0 ? 1.0 : Fit.MaxX;
    const double yScale = Fit.MaxY == 0.0 ? 1.0 : Fit.MaxY;

    Surface.Rectangle(0, 0, Surface.Width(), Surface.Height());

    Surface.SetBrushColor(Green);
    const std::int32_t count = std::clamp<std::int32_t>(Items.Count, 0, MaxItems);
    // Markers go to the surface a block at a time: Ellipse for each, in index order, with the
    // surface looked up once per block.
    const TPixelMapping map(xScale, yScale);
    constexpr std::int32_t Block = 64;
    for (std::int32_t first = 1; first <= count; first += Block) {
        const std::int32_t n = std::min(Block, count - first + 1);
        TBox boxes[Block];
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int64_t cx = map.X(Items.X[first + k]);
            const std::int64_t cy = map.Y(Items.Y[first + k]);
            boxes[k] = TBox{Coord(cx - 3), Coord(cy - 3), Coord(cx + 3), Coord(cy + 3)};
        }
        Surface.Ellipses(std::span(boxes, static_cast<std::size_t>(n)));
    }
    Surface.SetBrushColor(White);

    // The fitted line starts at x = 0 whatever the smallest X is. An end whose value is beyond the
    // double range has no place on the chart, so the line is left out rather than drawn to it.
    Surface.SetPenColor(Red);
    Surface.SetPenStyle(TPenStyle::Solid);
    const double startValue = LineValue(Fit.Slope, 0.0, Fit.Intercept);
    const double endValue = LineValue(Fit.Slope, Fit.MaxX, Fit.Intercept);
    Surface.MoveTo(Coord(PixelX(0.0, xScale)), Coord(PixelY(startValue, yScale)));
    if (std::isfinite(startValue) && std::isfinite(endValue))
        Surface.LineTo(Coord(PixelX(Fit.MaxX, xScale)), Coord(PixelY(endValue, yScale)));

    Surface.SetPenColor(Blue);
    Surface.SetPenStyle(TPenStyle::Dash);
    const std::int64_t yMax = PixelY(Fit.MaxY, yScale);
    Surface.MoveTo(30, Coord(yMax));
    Surface.LineTo(339, Coord(yMax));
    Surface.TextOut(250, Coord(yMax - 15), QStringLiteral("max = ") + Shown(Fit.MaxY, DecimalSeparator));

    Surface.SetPenStyle(TPenStyle::Solid);
    Surface.SetPenColor(Black);
    Surface.MoveTo(30, Coord(yMax - 2));
    Surface.LineTo(30, 152);
    // The tick stays at the place of the largest X even when that is zero.
    Surface.MoveTo(330, 147);
    Surface.LineTo(330, 153);
    Surface.MoveTo(30, 150);
    Surface.LineTo(339, 150);
    Surface.TextOut(30, 155, QStringLiteral("0"));
}
