#pragma once
// The numbered axes of the class chart: a range that holds every value with a margin, cut by
// steps of 1, 2 or 5 × 10^k. Plain C++, no Qt, so the arithmetic is tested on its own.

#include <span>
#include <string>
#include <vector>

struct TAxisScale {
    double Min;  // first tick, at or below every value
    double Max;  // last tick, at or above every value
    double Step; // distance of the ticks: 1, 2 or 5 × 10^k
    int Power;   // the k of Step
};

// The ticks of an axis about Ticks apart (at least 2) for the values from Lo to Hi. A margin of a
// twentieth of the span keeps the outermost markers off the frame; a single value, or none
// (Lo > Hi), gets a span of its own so the axis is never empty.
TAxisScale NiceScale(double Lo, double Hi, int Ticks);

// The positions of the ticks from Min to Max, each computed as Min + i·Step and rounded to the
// step's own digits, so that 0.30000000000000004 reads 0.3.
std::vector<double> TickValues(const TAxisScale& Scale);

// A tick's label: only the digits the step needs, the given decimal separator, a minus sign
// (U+2212) before negative values, the whole part grouped by threes from five digits on; on an
// axis of very large or very small values a number times a power of ten ("1,5·10¹²", the
// exponent in superscript digits and minus).
std::u16string TickLabel(double Value, const TAxisScale& Scale, char16_t Separator);

// A value on the axis rounded to a hundredth of its step, so that a dragged point reads 2,35 and
// not 2,3478261.
double SnapToStep(double Value, const TAxisScale& Scale);

// A value on the axis at Digits significant digits of the axis's larger end, where that is coarser
// than a hundredth of its step: at 3 digits on an axis up to 250, a handle stops at whole numbers.
double SnapToDigits(double Value, const TAxisScale& Scale, int Digits);

// S, the sum of the squared vertical deviations of the points from y = Slope·x + Intercept, in
// extended precision.
double SumOfSquares(std::span<const double> X, std::span<const double> Y, double Slope, double Intercept);
