#include "app/chartwindow/ChartDrag.h"

#include "chart/Shown.h"
#include "document/Document.h"
#include "stats/Statistics.h"

#include <cmath>

namespace {

// How near the pointer must come to a marker or a handle to take it, in design pixels.
constexpr double GrabRadius = 11.0;

} // namespace

TChartDrag::~TChartDrag() = default;

bool TChartDrag::Press(QPointF At, const TChartView& View, const TChartGeometry& Geometry) {
    const double reach = GrabRadius * Geometry.Unit;
    auto near = [&](double X, double Y) {
        return std::hypot(Geometry.PixelX(X) - At.x(), Geometry.PixelY(Y) - At.y());
    };
    auto drag = std::make_unique<TState>();
    drag->X = Geometry.XAxis;
    drag->Y = Geometry.YAxis;
    if (View.Layers.OwnLine) {
        if (!View.ThroughOrigin && near(View.Own.First.x(), View.Own.First.y()) <= reach) {
            drag->What = TState::TWhat::FirstHandle;
            Drag = std::move(drag);
            return true;
        }
        if (near(View.Own.Second.x(), View.Own.Second.y()) <= reach) {
            drag->What = TState::TWhat::SecondHandle;
            Drag = std::move(drag);
            return true;
        }
    }
    // The topmost marker is the one painted last.
    std::int32_t hit = 0;
    double best = reach;
    for (std::size_t i = View.X.size(); i-- > 0;) {
        const double d = near(View.X[i], View.Y[i]);
        if (d < best) {
            best = d;
            hit = static_cast<std::int32_t>(i + 1);
        }
    }
    if (hit == 0)
        return false;
    Document.SetCurrent(hit);
    drag->What = TState::TWhat::Item;
    drag->Index = hit;
    drag->List = std::make_unique<TItemList>(Document.Items());
    drag->Fit = Document.Fit();
    drag->FitOk = true;
    Drag = std::move(drag);
    return true;
}

bool TChartDrag::MoveTo(QPointF At, const TChartGeometry& Geometry, TOwnLine& Own) {
    if (!Drag)
        return false;
    const double x = SnapToStep(Geometry.ValueX(At.x()), Drag->X);
    const double y = SnapToStep(Geometry.ValueY(At.y()), Drag->Y);
    switch (Drag->What) {
    case TState::TWhat::FirstHandle:
        Own.First = QPointF(x, y);
        return true;
    case TState::TWhat::SecondHandle:
        Own.Second = QPointF(x, y);
        return true;
    case TState::TWhat::Item:
        break;
    }
    TItemList& list = *Drag->List;
    if (list.X[Drag->Index] == x && list.Y[Drag->Index] == y)
        return false;
    list.X[Drag->Index] = x;
    list.Y[Drag->Index] = y;
    Drag->Moved = true;
    Drag->Stats.reset();
    // The same fit the main window runs, into the drag's own result.
    try {
        ComputeFit(list, Document.ThroughOrigin(), Drag->Fit);
        Drag->FitOk = true;
    } catch (const EFloatingPointError&) {
        Drag->FitOk = false;
    }
    return false;
}

// Saved as "Uložit položku" saves the values its fields show.
void TChartDrag::Release() {
    if (!Drag)
        return;
    const std::unique_ptr<TState> drag = std::move(Drag);
    if (drag->What != TState::TWhat::Item || !drag->Moved)
        return;
    const char16_t sep = Document.DecimalSeparator;
    const std::int32_t i = drag->Index;
    Document.SaveItem(i, AsShown(drag->List->X[i], sep), AsShown(drag->List->Y[i], sep));
}

std::shared_ptr<const TStatistics> TChartDrag::Statistics() const {
    if (!Drag->Stats && Drag->FitOk)
        Drag->Stats = std::make_shared<const TStatistics>(
            ComputeStatistics(*Drag->List, Document.ThroughOrigin(), Drag->Fit, Document.Level()));
    return Drag->Stats;
}
