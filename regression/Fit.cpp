#include "regression/Fit.h"

TFitResult FitResult{};

// Placeholder until the fit lands.
void ComputeFit(const TItemList&, bool, TFitResult&) {}
