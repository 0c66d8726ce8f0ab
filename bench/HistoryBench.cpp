// Undo and redo of opening 10 000 items beside the open itself, and the table of 10 000 items
// scrolled a page at a time and painted. An undo restores a copy and shows the list as the open
// does, so it should cost no more than the open's own showing; a table step paints only the rows
// in view, so it should stay far under a frame (16.7 ms) however long the list is.

#include "app/mainwindow/Unit1.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "bench/WindowBench.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

TCountingDialogs Dialogs;
TDocument Data;
std::unique_ptr<TForm1> Window;
std::unique_ptr<QTemporaryDir> Folder;

// Two files of N items with all their digits, so that each open replaces every value.
QString ItemsFile(int Which) {
    if (!Folder)
        Folder = std::make_unique<QTemporaryDir>();
    QString path = Folder->filePath(QStringLiteral("items%1.csv").arg(Which));
    if (!QFileInfo::exists(path)) {
        std::vector<double> x, y;
        std::uint32_t state = 12345u + static_cast<std::uint32_t>(Which);
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<double>(state >> 8) / (1u << 24);
        };
        for (std::int32_t i = 0; i < MaxItems; ++i) {
            x.push_back(3 * next());
            y.push_back(6 * next());
        }
        WriteFileAtomically(QFile::encodeName(path).toStdString(), FormatDataText(x, y, u'.'));
    }
    return path;
}

TForm1& Form() {
    if (!Window) {
        Window = std::make_unique<TForm1>(Data, Dialogs);
        Window->show();
    }
    return *Window;
}

void BM_OpenItems(benchmark::State& State) {
    TForm1& form = Form();
    const QString files[] = {ItemsFile(0), ItemsFile(1)};
    int which = 0;
    for (auto _ : State) {
        form.OpenItemsFile(files[which], false);
        which = 1 - which;
    }
}
BENCHMARK(BM_OpenItems)->Unit(benchmark::kMillisecond);

// One undo or one redo per iteration, between the two opened files.
void BM_UndoRedoOpen(benchmark::State& State) {
    TForm1& form = Form();
    form.OpenItemsFile(ItemsFile(0), false);
    form.OpenItemsFile(ItemsFile(1), false);
    bool undo = true;
    for (auto _ : State) {
        if (undo)
            form.UndoClick();
        else
            form.RedoClick();
        undo = !undo;
    }
}
BENCHMARK(BM_UndoRedoOpen)->Unit(benchmark::kMillisecond);

// One page down and the grid painted, wrapping round at the end.
void BM_TableScrollStep(benchmark::State& State) {
    TForm1& form = Form();
    form.OpenItemsFile(ItemsFile(0), false);
    form.ItemTableClick();
    QTableView& view = *form.findChild<TItemTableWindow*>()->View();
    QScrollBar& bar = *view.verticalScrollBar();
    // grab() paints the rows in view whether or not the platform shows the window.
    benchmark::DoNotOptimize(view.viewport()->grab());
    for (auto _ : State) {
        const int next = bar.value() + bar.pageStep();
        bar.setValue(next > bar.maximum() ? 0 : next);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    State.counters["rows"] = static_cast<double>(view.model()->rowCount());
}
BENCHMARK(BM_TableScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, Dialogs, [] {
        Window.reset();
        Folder.reset();
    });
}
