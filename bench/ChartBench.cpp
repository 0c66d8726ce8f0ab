// DrawChart against the least a chart of N markers costs: a plain loop writing 6 × 6 pixels per
// item into an image of the same size.

#include "chart/Chart.h"
#include "fonts/WindowFonts.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int SurfaceWidth = 342;
constexpr int SurfaceHeight = 184;

// Items spread over the whole field (X in [0, 3], Y in [0, 6]) by a fixed pseudo-random sequence,
// with the fit of the worked example.
std::unique_ptr<TItemList> SpreadItems(std::int32_t N) {
    auto items = std::make_unique<TItemList>();
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / (1u << 24);
    };
    items->Count = N;
    for (std::int32_t i = 1; i <= N; ++i) {
        items->X[i] = 3 * next();
        items->Y[i] = 6 * next();
    }
    items->X[1] = 3;
    items->Y[1] = 6;
    return items;
}

TFitResult WorkedExampleFit() {
    TFitResult fit{};
    fit.MaxX = 3;
    fit.MaxY = 6;
    fit.Slope = 2;
    return fit;
}

// Text needs a GUI application; no window is shown.
void PrepareTextDrawing() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = nullptr;
    if (app == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
        WindowFont(11);
    }
}

void BM_DrawChart(benchmark::State& State) {
    PrepareTextDrawing();
    const auto items = SpreadItems(static_cast<std::int32_t>(State.range(0)));
    const TFitResult fit = WorkedExampleFit();
    QImage image(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas surface(image);
    for (auto _ : State) {
        DrawChart(surface, *items, fit, u'.');
        benchmark::DoNotOptimize(image.constBits());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_DrawChart)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Kept out of line so that a profiler can count its instructions apart from the benchmark's own.
[[gnu::noinline]] void PlainMarkers(QImage& Image, const TItemList& Items) {
    const QRgb green = qRgb(0, 128, 0);
    auto* bits = reinterpret_cast<QRgb*>(Image.bits());
    const int stride = static_cast<int>(Image.bytesPerLine() / 4);
    for (std::int32_t i = 1; i <= Items.Count; ++i) {
        // The same mapping in plain doubles; every item lies at least 3 pixels inside the edges.
        const int cx = 30 + static_cast<int>(std::lrint(300 * Items.X[i] / 3));
        const int cy = 150 - static_cast<int>(std::lrint(100 * Items.Y[i] / 6));
        for (int y = cy - 3; y < cy + 3; ++y)
            for (int x = cx - 3; x < cx + 3; ++x)
                bits[y * stride + x] = green;
    }
}

void BM_PlainMarkerLoop(benchmark::State& State) {
    const auto items = SpreadItems(static_cast<std::int32_t>(State.range(0)));
    QImage image(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : State) {
        PlainMarkers(image, *items);
        benchmark::DoNotOptimize(image.constBits());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_PlainMarkerLoop)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
