#pragma once
// A drag on the class chart: a point moved on a copy of the list, which is fitted as it moves and
// saved once, when it is let go, exactly as "Uložit položku" saves its fields; or a handle of the
// student's own line. The axes hold still meanwhile.

#include "classchart/ClassChart.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QPointF>

#include <cstdint>
#include <memory>

class TDocument;
struct TStatistics;

class TChartDrag {
public:
    explicit TChartDrag(TDocument& Data) : Document(Data) {}
    ~TChartDrag();

    // A press at At on the chart as View shows it: a handle of the own line when it is shown
    // (the handles lie on top of the markers), else the topmost marker, whose item becomes the
    // current one. False when the press took nothing.
    bool Press(QPointF At, const TChartView& View, const TChartGeometry& Geometry);
    // The pointer moved: the point, fitted anew (a fault hides the line until it moves on), or
    // the handle of Own. True when the own line moved.
    bool MoveTo(QPointF At, const TChartGeometry& Geometry, TOwnLine& Own);
    void Release();
    // Escape, or the list changed under the drag: the item stays as it was.
    void Cancel() { Drag.reset(); }
    bool Active() const { return Drag != nullptr; }

    // While a point is dragged: the dragged copy (else null), its fit, and its statistics for the
    // bands, computed once a move; the axes held still while anything is dragged.
    const TItemList* List() const { return Drag ? Drag->List.get() : nullptr; }
    const TFitResult& Fit() const { return Drag->Fit; }
    bool FitOk() const { return Drag->FitOk; }
    std::shared_ptr<const TStatistics> Statistics() const;
    const TAxisScale& FixedX() const { return Drag->X; }
    const TAxisScale& FixedY() const { return Drag->Y; }

private:
    struct TState {
        enum class TWhat { Item, FirstHandle, SecondHandle } What;
        std::int32_t Index = 0; // 1-based, of an item
        std::unique_ptr<TItemList> List;
        TFitResult Fit;
        bool FitOk = false;
        TAxisScale X, Y;
        bool Moved = false;
        std::shared_ptr<const TStatistics> Stats;
    };
    TDocument& Document;
    std::unique_ptr<TState> Drag;
};
