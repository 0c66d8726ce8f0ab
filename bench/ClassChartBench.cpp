// The class chart at the size of a projector's screen: a full redraw with every layer on, and one
// step of a drag (an item moved, the copy fitted, the chart drawn again); and a redraw with the
// marks of the items that pull the line, the line without one of them and the two charts of S
// beside the own line, with what the window computes for them each time. A frame at 60 Hz is
// 16.7 ms.

#include "app/chartwindow/InfluenceControl.h"
#include "bench/BenchItems.h"
#include "classchart/ClassChart.h"
#include "classchart/ParabolaChart.h"
#include "regression/Fit.h"
#include "stats/Influence.h"
#include "stats/Statistics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "classchart_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// Bands of a fixed width around the line: as many curve points as the statistics would give.
TChartView EveryLayer(const TItemList& List, std::int32_t N, const TFitResult& Fit) {
    TChartView view;
    view.X = {List.X + 1, static_cast<std::size_t>(N)};
    view.Y = {List.Y + 1, static_cast<std::size_t>(N)};
    view.Current = 0;
    view.HasFit = true;
    view.Fit = Fit;
    view.Layers = {true, true, true, true, true};
    view.Own = {QPointF(-500.0, -300.0), QPointF(500.0, 400.0)};
    const double a = Fit.Slope, b = Fit.Intercept;
    view.Bands = [a, b](double X) {
        const double y = a * X + b;
        return TBandEdges{y - 10.0, y + 10.0, y - 60.0, y + 60.0};
    };
    return view;
}

// The whole chart at a projector's size, once an iteration.
void RedrawEach(benchmark::State& State, const TChartView& View) {
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        QPainter painter(&image);
        PaintClassChart(painter, View, QSizeF(1920.0, 1080.0));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RedrawAt1920x1080(benchmark::State& State) {
    Application();
    const auto n = static_cast<std::int32_t>(State.range(0));
    const TItemList& list = BenchItems();
    auto part = std::make_unique<TItemList>(list);
    part->Count = n;
    TFitResult fit{};
    ComputeFit(*part, false, fit);
    const TChartView view = EveryLayer(*part, n, fit);
    RedrawEach(State, view);
}
BENCHMARK(BM_RedrawAt1920x1080)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A curve in place of the line, with its bands, at the data's own axes: the layers that a curve
// keeps there (the deviations, squares and own line are the linearised axes', which draw as the
// line above).
void BM_RedrawCurveAt1920x1080(benchmark::State& State) {
    Application();
    const auto n = static_cast<std::int32_t>(State.range(0));
    auto part = std::make_unique<TItemList>(BenchItems());
    part->Count = n;
    TFitResult fit{};
    ComputeFit(*part, false, fit);
    TChartView view = EveryLayer(*part, n, fit);
    view.Layers.Residuals = view.Layers.Squares = view.Layers.OwnLine = false;
    auto model = std::make_shared<TChartModel>();
    model->Curve = [](double X) { return 200.0 * std::exp(X / 800.0) - 300.0; };
    model->Legend << QStringLiteral("y = 200·e^(0,00125·x)") << QStringLiteral("R² = 0,9");
    model->Note = QStringLiteral("Minimalizuje se Σ(ln y − ln ŷ)², ne Σ(y − ŷ)².");
    view.Model = std::move(model);
    RedrawEach(State, view);
}
BENCHMARK(BM_RedrawCurveAt1920x1080)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DragStepAt1920x1080(benchmark::State& State) {
    Application();
    const auto n = static_cast<std::int32_t>(State.range(0));
    auto copy = std::make_unique<TItemList>(BenchItems());
    copy->Count = n;
    copy->Current = 1;
    TFitResult fit{};
    ComputeFit(*copy, false, fit);
    TChartView view = EveryLayer(*copy, n, fit);
    // The axes stay as they were when the drag began.
    const TChartGeometry start = ChartGeometry(view, QSizeF(1920.0, 1080.0));
    view.FixedX = start.XAxis;
    view.FixedY = start.YAxis;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double step = 0.0;
    for (auto _ : State) {
        step += 1.0;
        copy->Y[1] = SnapToStep(-200.0 + step, start.YAxis);
        ComputeFit(*copy, false, view.Fit);
        QPainter painter(&image);
        PaintClassChart(painter, view, QSizeF(1920.0, 1080.0));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DragStepAt1920x1080)->Arg(1000)->Unit(benchmark::kMillisecond);

// The statistics are the document's, computed once for the items; the rest is what a redraw of
// the window computes: the marks, the line without the item (kept by the window while the items
// stay, computed here every time) and both charts of S at the pane's size.
void BM_InfluenceRedrawAt1920x1080(benchmark::State& State) {
    Application();
    const auto n = static_cast<std::int32_t>(State.range(0));
    auto part = std::make_unique<TItemList>(BenchItems());
    part->Count = n;
    TFitResult fit{};
    ComputeFit(*part, false, fit);
    const TStatistics stats = ComputeStatistics(*part, false, fit, DefaultStatisticsLevel);
    TChartView view = EveryLayer(*part, n, fit);
    view.Layers.Influence = view.Layers.Parabola = true;
    TParabolaView slope{u"S(a)"_s, u"a"_s,    [&stats](double A) { return SOfSlope(stats, A); },
                        stats.A,   stats.Sse, view.Own.Slope(),
                        1.0,       u','};
    TParabolaView intercept{u"S(b)"_s, u"b"_s,    [&stats](double B) { return SOfIntercept(stats, B); },
                            stats.B,   stats.Sse, view.Own.Intercept(),
                            1.0,       u','};
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QImage pane(320, 1080, QImage::Format_ARGB32_Premultiplied);
    std::size_t marked = 0;
    for (auto _ : State) {
        view.Influential = InfluentialItems(ComputeInfluence(view.X, stats));
        marked = view.Influential.size();
        const TLineWithout without = LineWithout(view.X, view.Y, false, 0);
        view.LeftOut = TLeftOutLine{0, without.Ok, without.A, without.B, without.RSquared};
        QPainter painter(&image);
        PaintClassChart(painter, view, QSizeF(1920.0, 1080.0));
        painter.end();
        QPainter side(&pane);
        PaintParabola(side, slope, QSizeF(308.0, 205.0));
        side.translate(0.0, 211.0);
        PaintParabola(side, intercept, QSizeF(308.0, 205.0));
        side.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(pane.constBits());
    }
    State.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_InfluenceRedrawAt1920x1080)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
