// How long the memo takes to lay out one long line, word-wrapped in the window's font, up to the
// first paint, by length and kind of text; and a whole file at the size bound, read, decoded and
// shown. The bound on a line's length keeps any line far below a second; this measures where
// that lies.

#include "app/mainwindow/Unit1.h"
#include "bench/WindowBench.h"
#include "document/Document.h"
#include "textfile/MemoText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

TCountingDialogs Dialogs;
TDocument Data;
std::unique_ptr<TForm1> Window;
std::unique_ptr<QTemporaryDir> Folder;

TForm1& Form() {
    if (!Window) {
        Window = std::make_unique<TForm1>(Data, Dialogs);
        Window->show();
        Folder = std::make_unique<QTemporaryDir>();
    }
    return *Window;
}

// What one line is made of: each unit is repeated until the line holds the wanted number of
// UTF-16 code units.
const char* const Units[] = {
    "Příliš žluťoučký kůň úpěl ďábelské ódy. ", // 0: Czech words
    "x",                                        // 1: one unbroken word
    "ž",                                        // 2: an unbroken word of Czech letters
    "x\u0301",                                  // 3: each letter with a combining accent
    "\u4E2D",                                   // 4: ideographs, a break allowed after each
    "\U0001F600",                               // 5: emoji, from a fallback font
    "\u0634",                                   // 6: Arabic letters, joined
    "x\u00A0",                                  // 7: letters held together by no-break spaces
};

QString OneLine(std::int64_t Units16, std::int64_t Kind) {
    const QString unit = QString::fromUtf8(Units[Kind]);
    QString text;
    text.reserve(Units16);
    while (text.size() + unit.size() <= Units16)
        text += unit;
    return text;
}

// Arguments: the line's length in UTF-16 code units, then the kind of text. The memo is given the
// line directly, as lines past the bound are refused before they reach it.
void BM_OneLine(benchmark::State& State) {
    TForm1& form = Form();
    const QString text = OneLine(State.range(0), State.range(1));
    for (auto _ : State) {
        form.Controls().Memo1->setPlainText(text);
        form.Controls().Memo1->viewport()->repaint();
        State.PauseTiming();
        form.Controls().Memo1->setPlainText(QStringLiteral("Memo1"));
        form.Controls().Memo1->viewport()->repaint();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_OneLine)
    ->ArgsProduct({{MaxMemoLineLength, 16 << 10, 32 << 10, 64 << 10}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Unit(benchmark::kMillisecond);

// A whole file at the size bound, in lines of State.range(0) letters of one unbroken word each:
// short lines, or the longest the memo takes.
void BM_WholeFile(benchmark::State& State) {
    TForm1& form = Form();
    QByteArray line(State.range(0), 'x');
    line += "\r\n";
    QByteArray bytes;
    while (bytes.size() + line.size() <= qsizetype{4} << 20)
        bytes += line;
    const QString path = Folder->filePath(QStringLiteral("cely.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    for (auto _ : State) {
        form.LoadText(path);
        form.Controls().Memo1->viewport()->repaint();
        State.PauseTiming();
        form.Controls().Memo1->setPlainText(QStringLiteral("Memo1"));
        form.Controls().Memo1->viewport()->repaint();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_WholeFile)->Arg(60)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, Dialogs, [] {
        Window.reset();
        Folder.reset();
    });
}
