#pragma once
// The scatter chart of the data set: frame, one marker per item, the fitted line, the level of the
// largest Y with its value, and the axes.

#include "chart/Canvas.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <cstdint>

// The mapping of values to pixels: PixelX(x) = 30 + R(300·x / XScale), PixelY(y) = 150 − R(100·y / YScale),
// the product and the quotient in extended precision, R rounding once to the nearest integer with
// ties to even. A quotient beyond ±2^62, infinite or not a number (taken as positive) counts as
// ±2^62, so that such a point lies far off any surface and nothing faults.
std::int64_t PixelX(double X, double XScale);
std::int64_t PixelY(double Y, double YScale);

// PixelX and PixelY against one pair of scales, with the same results, for mapping many items:
// most values take one multiplication in doubles by a factor worked out once.
class TPixelMapping {
public:
    TPixelMapping(double ScaleX, double ScaleY);
    std::int64_t X(double X) const;
    std::int64_t Y(double Y) const;

private:
    double XScale, YScale;
    double FactorX, FactorY;
};

// Expects the pen black and solid and the brush white, and leaves them so.
void DrawChart(TCanvas& Surface, const TItemList& Items, const TFitResult& Fit, char16_t DecimalSeparator);
