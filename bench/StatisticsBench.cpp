// The statistics beside the fit, and the statistics window's cost to the main window's commands.
//
// All statistics for N items against one ComputeFit of the same items (the goal: at most twice);
// opening the window; and each command that fits with the window closed and open, with 10 000
// items (the goal: at most 1 ms more), once from the handler's call to its return and once more
// with the events it leaves behind (the window's repaint) processed.

#include "app/mainwindow/Unit1.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "bench/BenchItems.h"
#include "bench/WindowBench.h"
#include "document/Document.h"
#include "stats/ModelFit.h"
#include "stats/Statistics.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

void BM_ComputeFit(benchmark::State& State) {
    auto list = std::make_unique<TItemList>(BenchItems());
    list->Count = static_cast<std::int32_t>(State.range(0));
    const bool origin = State.range(1) != 0;
    TFitResult fit{};
    for (auto _ : State) {
        ComputeFit(*list, origin, fit);
        benchmark::DoNotOptimize(fit);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * list->Count);
}

void BM_ComputeStatistics(benchmark::State& State) {
    auto list = std::make_unique<TItemList>(BenchItems());
    list->Count = static_cast<std::int32_t>(State.range(0));
    const bool origin = State.range(1) != 0;
    TFitResult fit{};
    ComputeFit(*list, origin, fit);
    for (auto _ : State) {
        TStatistics stats = ComputeStatistics(*list, origin, fit, 0.95);
        benchmark::DoNotOptimize(stats.S);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * list->Count);
}

void Sizes(benchmark::internal::Benchmark* B) {
    for (int origin : {0, 1})
        for (int n : {10, 1000, 10000})
            B->Args({n, origin});
}
BENCHMARK(BM_ComputeFit)->Apply(Sizes);
BENCHMARK(BM_ComputeStatistics)->Apply(Sizes);

// A curve: the items carried into ln y (every y made positive first), fitted and described, c, k
// and both R²; what the side windows compute once a change, and the chart once a drag step.
void BM_FitModel(benchmark::State& State) {
    auto list = std::make_unique<TItemList>(BenchItems());
    list->Count = static_cast<std::int32_t>(State.range(0));
    for (std::int32_t i = 1; i <= list->Count; ++i)
        list->Y[i] = std::fabs(list->Y[i]) + 1.0;
    for (auto _ : State) {
        TModelFit fit = FitModel(*list, TModel::Exponential, false, 0.95);
        benchmark::DoNotOptimize(fit.RSquaredOrig);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * list->Count);
}
BENCHMARK(BM_FitModel)->Arg(10)->Arg(1000)->Arg(10000);

TCountingDialogs Dialogs;
TDocument Data;
std::unique_ptr<TForm1> Window;

constexpr std::int32_t N = MaxItems;

// One main window for the whole run with N items and their fit; the statistics window open or
// not, as the benchmark's argument says.
TForm1& Form(bool StatisticsOpen) {
    if (!Window) {
        Window = std::make_unique<TForm1>(Data, Dialogs);
        Window->show();
    }
    ItemList = BenchItems();
    ItemList.Count = N;
    ItemList.Current = N;
    Window->Controls().CheckBox1->setChecked(false);
    Window->Controls().CheckBox2->setChecked(false);
    Window->ShowCurrentItem();
    Window->RefreshFit();
    if (StatisticsOpen)
        Window->StatisticsClick();
    else if (auto* statistics = Window->findChild<TStatisticsWindow*>())
        statistics->hide();
    QApplication::processEvents();
    return *Window;
}

void BM_OpenStatisticsWindow(benchmark::State& State) {
    TForm1& form = Form(false);
    for (auto _ : State) {
        State.PauseTiming();
        delete form.findChild<TStatisticsWindow*>();
        State.ResumeTiming();
        form.StatisticsClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond);

// Arguments: the statistics window open (0 or 1), the events processed within the timing (0 or 1).
void Modes(benchmark::internal::Benchmark* B) {
    for (int events : {0, 1})
        for (int open : {0, 1})
            B->Args({open, events});
}

template <typename Command> void RunCommand(benchmark::State& State, Command Run) {
    TForm1& form = Form(State.range(0) != 0);
    const bool events = State.range(1) != 0;
    for (auto _ : State) {
        Run(form);
        if (events)
            QApplication::processEvents();
    }
}

// Save with both fields untouched: two parses, two stores and the fit.
void BM_Save(benchmark::State& State) {
    RunCommand(State, [](TForm1& Form) { Form.Button2Click(); });
}
BENCHMARK(BM_Save)->Apply(Modes)->Unit(benchmark::kMillisecond);

void BM_ThroughOrigin(benchmark::State& State) {
    RunCommand(State, [](TForm1& Form) {
        Form.Controls().CheckBox1->setChecked(!Form.Controls().CheckBox1->isChecked());
    });
}
BENCHMARK(BM_ThroughOrigin)->Apply(Modes)->Unit(benchmark::kMillisecond);

// Next and previous in turn: no fit, so the statistics window has nothing to do.
void BM_NextPrevious(benchmark::State& State) {
    bool next = true;
    RunCommand(State, [&next](TForm1& Form) {
        if (next)
            Form.BitBtn1Click();
        else
            Form.BitBtn2Click();
        next = !next;
    });
}
BENCHMARK(BM_NextPrevious)->Apply(Modes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, Dialogs, [] { Window.reset(); });
}
