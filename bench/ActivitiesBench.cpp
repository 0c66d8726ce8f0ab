// The class activities at their largest: K = 1000 data sets of 1000 items, simulated from a line
// and shuffled, each fitted; the window runs each of them at a click.
#include "activities/Resampling.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Items = 1000;

std::vector<double> Xs() {
    std::vector<double> x(Items);
    for (int i = 0; i < Items; ++i)
        x[static_cast<std::size_t>(i)] = 0.01 * i;
    return x;
}

void Simulation(benchmark::State& State) {
    const std::vector<double> x = Xs();
    const TRepeatSource source{2.0, 1.0, 0.5, false, 1.9, 2.1, 1.96};
    for (auto _ : State)
        benchmark::DoNotOptimize(SimulateMeasurements(x, source, MaxRepeats, 1));
}
BENCHMARK(Simulation)->Unit(benchmark::kMillisecond);

void Shuffles(benchmark::State& State) {
    const std::vector<double> x = Xs();
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = 2.0 * x[i] + static_cast<double>(i % 7) * 0.1;
    for (auto _ : State)
        benchmark::DoNotOptimize(ShuffleSlopes(x, y, false, 2.0, MaxRepeats, 1));
}
BENCHMARK(Shuffles)->Unit(benchmark::kMillisecond);

} // namespace
