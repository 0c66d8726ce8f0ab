#pragma once
// The chart window's "Vlivné body" and "Co když bod vynecháme": which items the chart marks and
// why (their hints), and the line without one item, chosen from a point's context menu or with V
// on the current item. Nothing here changes the items: the line without an item is a picture of
// a question, and every change of the items, the mode or the file answers it anew (it goes).
// It also shows and repaints the parabola pane with the chart.

#include "classchart/ClassChart.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

class QMenu;
class TChartWindow;
class TParabolaPane;
struct TStatistics;
struct TInfluence;

// The items a chart marks, from the statistics of the items it shows.
std::vector<TInfluentialItem> InfluentialItems(const TInfluence& Influence);

class TInfluenceControl final : public QObject {
    Q_OBJECT

public:
    TInfluenceControl(TChartWindow& Window, TParabolaPane& Pane);

    // Adds the marks (with the layer on) and the line without the chosen item to View.
    void Apply(TChartView& View, const std::shared_ptr<const TStatistics>& Stats) const;

    // Index into the items, from 0.
    void LeaveOut(std::size_t Index);
    void ShowAll();
    std::optional<std::size_t> LeftOut() const { return Left; }

    // The item whose marker lies under At (the area's coordinates), the nearest of them.
    std::optional<std::size_t> ItemAt(QPointF At) const;
    // The context menu at At: "Co když bod vynecháme" on a point, "Zobrazit přímku se všemi body"
    // while one is left out; nothing where neither applies. The caller owns it.
    QMenu* MenuAt(QPointF At);
    // The hint at At: why the marked item there is marked; empty elsewhere.
    QString HintAt(QPointF At) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Changed();
    TChartWindow& Owner;
    TParabolaPane& Parabola;
    std::optional<std::size_t> Left;
    // The line without the item, kept while the items it came from stay (a redraw asks often).
    struct TCache {
        std::size_t Index = 0, Count = 0;
        bool Origin = false;
        double X = 0, Y = 0, Slope = 0, Intercept = 0;
        TLeftOutLine Line{};
    };
    mutable std::optional<TCache> Cached;
};
