// ComputeFit beside the same four passes in plain double arithmetic, on the same data.
//
// The plain loop keeps its sums in registers and rounds every operation to double; ComputeFit
// evaluates in extended precision, rounds each running sum to double after every item and
// watches the floating-point flags. Compare the two at equal N and mode.

#include "bench/BenchItems.h"
#include "regression/Fit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

const TItemList& Data() {
    return BenchItems();
}

// The four passes with the same guards, all in double.
void PlainDoubleFit(const double* X, const double* Y, std::int32_t N, bool ThroughOrigin, TFitResult& R) {
    double maxX = X[1];
    for (std::int32_t i = 1; i <= N; ++i)
        if (X[i] > maxX)
            maxX = X[i];
    double maxY = Y[1];
    for (std::int32_t i = 1; i <= N; ++i)
        if (Y[i] > maxY)
            maxY = Y[i];
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (std::int32_t i = 1; i <= N; ++i) {
        sumX = sumX + X[i];
        sumY = sumY + Y[i];
        sumXY = X[i] * Y[i] + sumXY;
        sumXX = X[i] * X[i] + sumXX;
    }
    const double n = N;
    double slope, intercept = 0;
    if (!ThroughOrigin) {
        if (n * sumXX - sumX * sumX == 0)
            sumXX = ZeroGuard;
        const double d = n * sumXX - sumX * sumX;
        slope = (n * sumXY - sumX * sumY) / d;
        intercept = (sumXX * sumY - sumX * sumXY) / d;
    } else {
        if (sumXX == 0)
            sumXX = ZeroGuard;
        slope = sumXY / sumXX;
    }
    double rss = 0, tss = 0;
    const double mean = sumY / n;
    for (std::int32_t i = 1; i <= N; ++i) {
        const double r = Y[i] - (slope * X[i] + intercept);
        rss = r * r + rss;
        const double t = Y[i] - mean;
        tss = t * t + tss;
    }
    if (tss == 0)
        tss = ZeroGuard;
    R = {maxX, maxY, sumX, sumY, sumXY, sumXX, slope, intercept, rss, tss, 1 - rss / tss};
}

void BM_ComputeFit(benchmark::State& State) {
    TItemList& list = const_cast<TItemList&>(Data());
    const auto count = static_cast<std::int32_t>(State.range(0));
    const bool origin = State.range(1) != 0;
    TFitResult result{};
    for (auto _ : State) {
        const std::int32_t saved = list.Count;
        list.Count = count;
        ComputeFit(list, origin, result);
        list.Count = saved;
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * count);
}

void BM_PlainDouble(benchmark::State& State) {
    const TItemList& list = Data();
    const auto count = static_cast<std::int32_t>(State.range(0));
    const bool origin = State.range(1) != 0;
    TFitResult result{};
    for (auto _ : State) {
        benchmark::DoNotOptimize(list.X);
        PlainDoubleFit(list.X, list.Y, count, origin, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * count);
}

// The rare path: the last item overflows, so the run is repeated with a check at every step.
void BM_ComputeFitFaultAtTheEnd(benchmark::State& State) {
    auto list = std::make_unique<TItemList>(Data());
    list->Count = static_cast<std::int32_t>(State.range(0));
    list->X[list->Count] = 1e200;
    const bool origin = State.range(1) != 0;
    TFitResult result{};
    for (auto _ : State) {
        try {
            ComputeFit(*list, origin, result);
        } catch (const EFloatingPointError&) {
        }
        benchmark::DoNotOptimize(result);
    }
    State.SetItemsProcessed(State.iterations() * list->Count);
}

// Arguments: N, through the origin (0 or 1).
void Sizes(benchmark::internal::Benchmark* B) {
    for (int origin : {0, 1})
        for (int n : {10, 1000, 10000})
            B->Args({n, origin});
}

} // namespace

BENCHMARK(BM_ComputeFit)->Apply(Sizes);
BENCHMARK(BM_PlainDouble)->Apply(Sizes);
BENCHMARK(BM_ComputeFitFaultAtTheEnd)->Args({10000, 0});
