#pragma once
// The class chart of a curve fitted through a straight line: in the data's own axes the curve and
// its bands carried back; with "Linearizovat osy" the items in the model's coordinates (ln y,
// ln x), where they lie about the line, with the line, its deviations, squares and bands there.
// The deviations, the squares and the own line belong to the coordinates where least squares is
// done, so in the data's own axes they give way to a note that says where to find them.

#include "classchart/ClassChart.h"

#include <memory>

struct TModelFit;

// View as the chart window made it for the straight line, turned into Fit's picture; Fit null
// when the curve's fit faulted (the items alone are shown).
void ApplyModel(TChartView& View, const std::shared_ptr<const TModelFit>& Fit, bool Linearised);
