#pragma once
// `regrese --fit FILE --stats --at X`: the statistics and predictions as `name = value` lines, for
// outside checks to parse. Values in the shortest form that reads back as the same double, with a
// decimal point; `inf`/`-inf` where infinite, `---` where not available.

#include "stats/Statistics.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The shortest text that reads back as Value: "---" where not available, "too-large" and
// "too-small" (with a "-" when negative) where beyond the double range, "0" for either zero.
std::string ShortestText(double Value);

// Every line of --stats, in its fixed order; the lines of b, R2adj, r and their kin only with an
// intercept.
void PrintStatistics(const TStatistics& Stats, std::ostream& Out);

// With --items: `item[i] = X Y YHAT E H R D` for every item, i from 1.
void PrintItems(const TItemList& Items, const TStatistics& Stats, std::ostream& Out);

// y(X), ci_y(X) and pi_y(X) for one --at value.
void PrintPrediction(double X0, const TPrediction& Prediction, std::ostream& Out);

// A value of --at or --level, read as the window's fields read numbers (comma or point); nothing
// for a text that is not a number or lies beyond the double range, which ReadArgumentOverflows
// tells apart.
std::optional<double> ReadArgumentNumber(std::string_view Text);
bool ReadArgumentOverflows(std::string_view Text);
