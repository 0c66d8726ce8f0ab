/*
 * Moves an item or a handle of the own line and keeps the unfinished state in Drag, which is null
 * when nothing is held. Press or PickUp starts a drag, MoveTo or Step changes it, and Release or
 * Cancel ends it. An item moves on a copy of the list, where Place refits it at each change, and
 * the document's item is written only by Release. Handles have no copy: MoveTo writes them
 * straight into the caller's own line.
 */
#include "app/chartwindow/ChartDrag.h"

#include "chart/Shown.h"
#include "document/Document.h"
#include "stats/Statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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
        // A line through the origin offers only its second handle. Where both handles are in
        // reach, the first wins.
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
    // The nearest marker within reach wins. As the loop runs from the last item back and asks for
    // strictly less, two markers at the same distance give the later one, which lies on top.
    double best = reach;
    for (std::size_t i = View.X.size(); i-- > 0;) {
        const double d = near(View.X[i], View.Y[i]);
        if (d < best) {
            best = d;
            // Items count from 1, which leaves 0 to mean that nothing was hit.
            hit = static_cast<std::int32_t>(i + 1);
        }
    }
    if (hit == 0)
        return false;
    Document.SetCurrent(hit);
    Drag = TakeItem(hit, Geometry);
    Drag->From = At;
    return true;
}

std::unique_ptr<TChartDrag::TState> TChartDrag::TakeItem(std::int32_t Index,
                                                         const TChartGeometry& Geometry) const {
    auto drag = std::make_unique<TState>();
    drag->X = Geometry.XAxis;
    drag->Y = Geometry.YAxis;
    drag->What = TState::TWhat::Item;
    drag->Index = Index;
    // The copy and the document's fit are the starting state, so the picture stays the same until
    // the first move.
    drag->List = std::make_unique<TItemList>(Document.Items());
    drag->Fit = Document.Fit();
    drag->FitOk = true;
    return drag;
}

bool TChartDrag::PickUp(std::int32_t Index, const TChartGeometry& Geometry) {
    if (Index < 1 || Index > Document.Items().Count)
        return false;
    Drag = TakeItem(Index, Geometry);
    Drag->Keys = true;
    return true;
}

void TChartDrag::Step(int Dx, int Dy, bool Fine) {
    if (!Held())
        return;
    const double part = Fine ? 0.01 : 0.1;
    const auto moved = [part](double Value, int By, const TAxisScale& Axis) {
        // No step along an axis returns the value untouched, neither snapped nor clamped.
        // Otherwise, with an axis step of 2, one press moves by 0.2, or by 0.02 when Fine, before
        // snapping.
        return By == 0 ? Value
                       : std::clamp(SnapToStep(Value + By * part * Axis.Step, Axis), Axis.Min, Axis.Max);
    };
    const TItemList& list = *Drag->List;
    const std::int32_t i = Drag->Index;
    Place(moved(list.X[i], Dx, Drag->X), moved(list.Y[i], Dy, Drag->Y));
}

bool TChartDrag::MoveTo(QPointF At, const TChartGeometry& Geometry, TOwnLine& Own) {
    if (!Drag || Drag->Keys)
        return false;
    if (Drag->What != TState::TWhat::Item) {
        const QPointF handle(SnapToStep(Geometry.ValueX(At.x()), Drag->X),
                             SnapToStep(Geometry.ValueY(At.y()), Drag->Y));
        (Drag->What == TState::TWhat::FirstHandle ? Own.First : Own.Second) = handle;
        return true;
    }
    // The point keeps where the pointer took it, not where its centre was.
    const std::int32_t i = Drag->Index;
    const TItemList& taken = Document.Items();
    const QPointF from = Drag->From;
    // Counted from the document's value and the press, not from the copy, so moves do not add up
    // rounding. An item at 3 pressed at 3.1 with the pointer now at 4.1 goes to 3 + 4.1 − 3.1 = 4,
    // then snaps. Back inside the dead zone it takes its exact old value.
    const double x =
        std::fabs(At.x() - from.x()) <= DeadZone
            ? taken.X[i]
            : SnapToStep(taken.X[i] + Geometry.ValueX(At.x()) - Geometry.ValueX(from.x()), Drag->X);
    const double y =
        std::fabs(At.y() - from.y()) <= DeadZone
            ? taken.Y[i]
            : SnapToStep(taken.Y[i] + Geometry.ValueY(At.y()) - Geometry.ValueY(from.y()), Drag->Y);
    Place(x, y);
    return false;
}

void TChartDrag::Place(double X, double Y) {
    TItemList& list = *Drag->List;
    const std::int32_t i = Drag->Index;
    // Comparing bits tells 0.0 from −0.0, which == does not; an unchanged place costs no new fit.
    if (std::bit_cast<std::uint64_t>(list.X[i]) == std::bit_cast<std::uint64_t>(X) &&
        std::bit_cast<std::uint64_t>(list.Y[i]) == std::bit_cast<std::uint64_t>(Y))
        return;
    list.X[i] = X;
    list.Y[i] = Y;
    Drag->Moved = true;
    // The statistics belong to the old place; Statistics computes them again when next asked.
    Drag->Stats.reset();
    // The same fit the main window runs, into the drag's own result.
    try {
        ComputeFit(list, Document.ThroughOrigin(), Drag->Fit);
        Drag->FitOk = true;
    } catch (const EFloatingPointError&) {
        // The drag goes on without a valid fit, and the next place that can be fitted sets FitOk
        // again.
        Drag->FitOk = false;
    }
}

// Saved as "Uložit položku" saves the values its fields show.
void TChartDrag::Release() {
    if (!Drag)
        return;
    // Taking the state out first means the drag is already over, and Active is false, while
    // SaveItem runs.
    const std::unique_ptr<TState> drag = std::move(Drag);
    if (drag->What != TState::TWhat::Item || !drag->Moved)
        return;
    const std::int32_t i = drag->Index;
    const TItemList& taken = Document.Items();
    const double x = drag->List->X[i], y = drag->List->Y[i];
    // Back where it was taken: no save, so no undo step and nothing unsaved.
    if (std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(taken.X[i]) &&
        std::bit_cast<std::uint64_t>(y) == std::bit_cast<std::uint64_t>(taken.Y[i]))
        return;
    const char16_t sep = Document.DecimalSeparator;
    Document.SaveItem(i, AsShown(x, sep), AsShown(y, sep));
}

// Needs an active drag. For a handle FitOk stays false, so the missing list is not touched and the
// result is null, as it is after a failed fit.
std::shared_ptr<const TStatistics> TChartDrag::Statistics() const {
    if (!Drag->Stats && Drag->FitOk)
        Drag->Stats = std::make_shared<const TStatistics>(
            ComputeStatistics(*Drag->List, Document.ThroughOrigin(), Drag->Fit, Document.Level()));
    return Drag->Stats;
}
