#pragma once
// "Parabola čtverců": beside the class chart, while the own line is shown, S as a function of the
// slope (the intercept best for each slope) and, with an intercept, of the intercept (the best
// slope kept), each with the best line's point at the minimum and the own line's on the curve.

#include "classchart/ParabolaChart.h"

#include <QWidget>

#include <vector>

class TChartWindow;

class TParabolaPane final : public QWidget {
    Q_OBJECT

public:
    explicit TParabolaPane(TChartWindow& Window);
    // The small charts as the pane shows them now: one through the origin, two otherwise; none
    // without a line.
    std::vector<TParabolaView> Views() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TChartWindow& Owner;
};
