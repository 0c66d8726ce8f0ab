#pragma once
// The scatter chart of the data set: frame, one marker per item, the fitted line, the level of the
// largest Y with its value, and the axes.

#include "chart/Canvas.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

// Expects the pen black and solid and the brush white, and leaves them so.
void DrawChart(Canvas& Surface, const TItemList& Items, const TFitResult& Fit, char16_t DecimalSeparator);
