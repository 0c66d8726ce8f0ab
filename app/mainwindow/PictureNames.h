#pragma once
// What the chart shows, in words, for its accessible description.

#include "regression/Fit.h"

#include <QString>

#include <cstdint>

// "Graf: 3 položky, y = 1,5·x + 0,333333333333333, R² = 0,964285714285714": the numbers as the
// fields show them, with Separator; the line without its intercept when it runs through the origin.
QString ChartDescription(std::int32_t Count, const TFitResult& Fit, bool ThroughOrigin, char16_t Separator);
