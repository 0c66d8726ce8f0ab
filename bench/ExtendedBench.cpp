// The fit and the number entry in the extended type this executable was built with: the x87
// unit's long double (extended_bench on x86) or the software TExtended (extended_bench_soft, and
// extended_bench wherever the software type is the choice). Run both and compare line by line.

#include "bench/BenchItems.h"
#include "model/ExtendedChoice.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

const TItemList& Items() {
    return BenchItems();
}

void BM_ComputeFit(benchmark::State& State) {
    const bool origin = State.range(0) != 0;
    TFitResult result{};
    for (auto _ : State) {
        ComputeFit(Items(), origin, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * Items().Count);
    State.SetLabel(std::is_same_v<ExtendedReal, TExtended> ? "software" : "x87");
}

// What people type and what the window shows: short decimals, a comma, exponents, a long digit
// string, and the shown forms of a few fit results.
const std::vector<std::u16string> Texts = {
    u"2.5",
    u"-3,25",
    u"7",
    u"0.1",
    u"1,5e3",
    u"-1.5E+3",
    u"1000000",
    u"0.000123",
    u"12.",
    u"1e-5",
    u"100",
    u"3.14159265358979",
    u"0,964285714285714",
    u"1.79769313486232E308",
};

void BM_ScanNumber(benchmark::State& State) {
    for (auto _ : State)
        for (const std::u16string& text : Texts)
            benchmark::DoNotOptimize(ScanNumber(text));
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Texts.size()));
}

void BM_ParseNumber(benchmark::State& State) {
    for (auto _ : State)
        for (const std::u16string& text : Texts)
            benchmark::DoNotOptimize(ParseNumber(text, u','));
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Texts.size()));
}

} // namespace

// Argument: through the origin (0 or 1), with the full list of 10 000 items.
BENCHMARK(BM_ComputeFit)->Arg(0)->Arg(1);
BENCHMARK(BM_ScanNumber);
BENCHMARK(BM_ParseNumber);
