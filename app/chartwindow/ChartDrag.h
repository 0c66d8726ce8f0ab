#pragma once
// A drag on the class chart: a point moved on a copy of the list, which is fitted as it moves and
// saved once, when it is let go, exactly as "Uložit položku" saves its fields; or a handle of the
// student's own line. The axes hold still meanwhile. A point is moved by the pointer or, picked up
// on purpose, by the keys; a point let go where it was taken writes nothing.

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
    // the handle of Own. True when the own line moved. Each of the point's values stays exactly as
    // it was until the pointer has left the press by more than DeadZone along that axis, so that
    // a vertical drag keeps X and a horizontal one keeps Y, and a click moves nothing.
    bool MoveTo(QPointF At, const TChartGeometry& Geometry, TOwnLine& Own);
    // The point is let go: saved where it has moved to, nothing written where it is as it was.
    void Release();
    // Escape, or the list changed under the drag: the item stays as it was.
    void Cancel() { Drag.reset(); }
    bool Active() const { return Drag != nullptr; }

    // Item Index (1-based) picked up from the keyboard, to be moved by Step and put down by Release.
    // False when there is no such item.
    bool PickUp(std::int32_t Index, const TChartGeometry& Geometry);
    // The held point by a tenth of an axis step per Dx and Dy (a hundredth when Fine), kept inside
    // the axes; the other value stays exactly as it is.
    void Step(int Dx, int Dy, bool Fine);
    // A point picked up from the keyboard, and which item it is.
    bool Held() const { return Drag && Drag->Keys; }
    std::int32_t Index() const { return Drag ? Drag->Index : 0; }

    // In pixels of the window: the hand's tremble on a press, however large the chart.
    static constexpr double DeadZone = 5.0;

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
        QPointF From;      // where the pointer took the point
        bool Keys = false; // picked up from the keyboard
        bool Moved = false;
        std::shared_ptr<const TStatistics> Stats;
    };
    // The item the drag holds, as the list has it, at X and Y on the copy, fitted anew.
    void Place(double X, double Y);
    std::unique_ptr<TState> TakeItem(std::int32_t Index, const TChartGeometry& Geometry) const;

    TDocument& Document;
    std::unique_ptr<TState> Drag;
};
