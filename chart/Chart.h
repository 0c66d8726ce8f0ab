#pragma once
// The scatter chart of the data set: frame, one marker per item, the fitted line, the level of the
// largest Y with its value, and the axes.

#include "chart/Canvas.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <cstdint>

// The mapping of values to pixels: PixelX(x) = 30 + R(300·x / XScale), PixelY(y) = 150 − R(100·y / YScale),
// the product and the quotient in extended precision, R rounding once to the nearest integer with
// ties to even. Quotients beyond ±2^62 and infinities give values beyond ±2^61 on their own side,
// not-a-number beyond +2^61: off any surface, without a fault.
std::int64_t PixelX(double X, double XScale);
std::int64_t PixelY(double Y, double YScale);

// Expects the pen black and solid and the brush white, and leaves them so.
void DrawChart(Canvas& Surface, const TItemList& Items, const TFitResult& Fit, char16_t DecimalSeparator);
