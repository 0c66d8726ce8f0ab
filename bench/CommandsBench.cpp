// Each item command with 10 000 items, from the handler's call to its return, beside the work it
// cannot avoid: ComputeFit + DrawChart for the commands that fit, one setPlainText of the finished
// text for the listing. A command far above its bare work would hide something that grows with the
// list (per-item widget updates, line-by-line appends, repeated reads).

#include "app/mainwindow/Unit1.h"
#include "bench/WindowBench.h"
#include "chart/Chart.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/ItemList.h"
#include "regression/Fit.h"
#include "textfile/TextFile.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Values with all their digits, spread over X in [0, 3] and Y in [0, 6].
void FillItems(std::int32_t N) {
    ItemList = TItemList{};
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / (1u << 24);
    };
    for (std::int32_t i = 1; i <= N; ++i) {
        ItemList.AddItem();
        ItemList.StoreX(3 * next());
        ItemList.StoreY(6 * next());
    }
}

TCountingDialogs Dialogs;
TDocument Data;
std::unique_ptr<TForm1> Window;

// One window for the whole run, shown as after start-up, with N items and their fit on screen.
TForm1& Form(std::int32_t N) {
    if (!Window) {
        Window = std::make_unique<TForm1>(Data, Dialogs);
        Window->show();
    }
    FillItems(N);
    FitResult = TFitResult{};
    Window->Controls().CheckBox1->setChecked(false);
    Window->Controls().CheckBox2->setChecked(false);
    Window->ShowCurrentItem();
    Window->RefreshFit();
    return *Window;
}

constexpr std::int32_t N = MaxItems;

void BM_BareFitAndDraw(benchmark::State& State) {
    TForm1& form = Form(N);
    for (auto _ : State) {
        ComputeFit(ItemList, false, FitResult);
        TCanvas surface(form.ChartSurface());
        DrawChart(surface, ItemList, FitResult, form.DecimalSeparator);
    }
}
BENCHMARK(BM_BareFitAndDraw)->Unit(benchmark::kMillisecond);

// Add at N − 1 items, so the list reaches N; the item is taken off again outside the timing.
void BM_Add(benchmark::State& State) {
    TForm1& form = Form(N - 1);
    for (auto _ : State) {
        form.Button1Click();
        State.PauseTiming();
        ItemList.RemoveCurrent();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);

// Save with both fields untouched: two parses, two stores and the fit.
void BM_Save(benchmark::State& State) {
    TForm1& form = Form(N);
    for (auto _ : State)
        form.Button2Click();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// Remove the last item, so that the list shrinks to N − 1; it is put back outside the timing.
void BM_Remove(benchmark::State& State) {
    TForm1& form = Form(N);
    const double x = ItemList.X[N], y = ItemList.Y[N];
    for (auto _ : State) {
        form.Button3Click();
        State.PauseTiming();
        ItemList.AddItem();
        ItemList.StoreX(x);
        ItemList.StoreY(y);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_Remove)->Unit(benchmark::kMillisecond);

// The through-origin box ticked and unticked in turn, through its change signal.
void BM_ThroughOrigin(benchmark::State& State) {
    TForm1& form = Form(N);
    for (auto _ : State)
        form.Controls().CheckBox1->setChecked(!form.Controls().CheckBox1->isChecked());
}
BENCHMARK(BM_ThroughOrigin)->Unit(benchmark::kMillisecond);

// Next and previous in turn in the middle of the list: no fit, the three item fields only.
void BM_NextPrevious(benchmark::State& State) {
    TForm1& form = Form(N);
    ItemList.Current = N / 2;
    bool next = true;
    for (auto _ : State) {
        if (next)
            form.BitBtn1Click();
        else
            form.BitBtn2Click();
        next = !next;
    }
}
BENCHMARK(BM_NextPrevious)->Unit(benchmark::kMicrosecond);

void BM_BareSetPlainText(benchmark::State& State) {
    TForm1& form = Form(N);
    form.Button4Click();
    // The listing's own text, as the command hands it to the memo.
    const QString text = form.Controls().Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    for (auto _ : State)
        form.Controls().Memo1->setPlainText(text);
}
BENCHMARK(BM_BareSetPlainText)->Unit(benchmark::kMillisecond);

void BM_Listing(benchmark::State& State) {
    TForm1& form = Form(N);
    for (auto _ : State)
        form.Button4Click();
}
BENCHMARK(BM_Listing)->Unit(benchmark::kMillisecond);

// Opening and saving N items. The file lies beside the benchmark, on the build's disk, where an
// fsync costs what it costs for a user, unlike on a memory-backed /tmp.
std::string ItemsFile() {
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/bench-items.csv")).toStdString();
}

std::span<const double> Items(const double* Values) {
    return {Values + 1, static_cast<std::size_t>(ItemList.Count)};
}

// The open command's bare work: the file read and decoded, one fit, one chart.
void BM_BareReadFitAndDraw(benchmark::State& State) {
    TForm1& form = Form(N);
    WriteFileAtomically(ItemsFile(), FormatDataText(Items(ItemList.X), Items(ItemList.Y), u'.'));
    for (auto _ : State) {
        const TDataItems items = ReadDataFile(ItemsFile(), MaxItems);
        ComputeFit(ItemList, false, FitResult);
        TCanvas surface(form.ChartSurface());
        DrawChart(surface, ItemList, FitResult, form.DecimalSeparator);
        benchmark::DoNotOptimize(items.X.data());
    }
}
BENCHMARK(BM_BareReadFitAndDraw)->Unit(benchmark::kMillisecond);

void BM_OpenItems(benchmark::State& State) {
    TForm1& form = Form(N);
    WriteFileAtomically(ItemsFile(), FormatDataText(Items(ItemList.X), Items(ItemList.Y), u'.'));
    for (auto _ : State)
        form.OpenItemsFile(QString::fromStdString(ItemsFile()), false);
}
BENCHMARK(BM_OpenItems)->Unit(benchmark::kMillisecond);

// The save command's bare work: the same bytes written over the file and flushed to the disk.
void BM_BareWrite(benchmark::State& State) {
    Form(N);
    const std::string bytes = FormatDataText(Items(ItemList.X), Items(ItemList.Y), u'.');
    for (auto _ : State) {
        const int fd = ::open(ItemsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            State.SkipWithError("write failed");
        ::close(fd);
    }
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond);

void BM_SaveItems(benchmark::State& State) {
    TForm1& form = Form(N);
    Dialogs.FileName = QString::fromStdString(ItemsFile());
    for (auto _ : State)
        form.SaveItemsClick();
}
BENCHMARK(BM_SaveItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, Dialogs, [] {
        Window.reset();
        std::remove(ItemsFile().c_str());
    });
}
