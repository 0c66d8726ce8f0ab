#pragma once
// The least-squares fit of y = a·x + b (or y = a·x) to the item list.

#include "model/ItemList.h"

#include <stdexcept>

struct TFitResult {
    double MaxX, MaxY, SumX, SumY, SumXY, SumXX, Slope, Intercept, ResidualSumSq, TotalSumSq, RSquared;
};

extern TFitResult FitResult; // all zero at start

inline constexpr double ZeroGuard = 1e-99;

class EFloatingPointError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ComputeFit(const TItemList& Items, bool ThroughOrigin, TFitResult& Result);
