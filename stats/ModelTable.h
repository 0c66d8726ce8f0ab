#pragma once
// A curve's own values as the statistics window, its copy and the protocol read them: rows of a
// Czech name, the value and a one-line explanation, before the rows of the line in the model's
// coordinates; and the sentence that says which line those rows describe.

#include "stats/ModelFit.h"
#include "stats/StatisticsTable.h"

#include <string>
#include <vector>

// The model, c and k (exponential and power), R² in the units of y and R² of the line; nothing for
// the straight line, whose rows are the statistics' own.
std::vector<TStatisticsRow> ModelRows(const TModelFit& Fit, char16_t Separator, int Digits);

// The model's rows, then those of its line in the model's coordinates (none when the items cannot
// be taken): what the statistics window and the protocol show of a curve.
std::vector<TStatisticsRow> ModelStatisticsRows(const TModelFit& Fit, char16_t Separator, int Digits);

// Which line the statistics' rows belong to, why the origin was not taken and why nothing could be
// fitted, one sentence each; empty for the straight line.
std::vector<std::u16string> ModelNotes(const TModelFit& Fit, char16_t Separator);
