#pragma once
// The class chart in an activity's window: it paints the view its window gives (a data set of the
// activity's own, never the program's list unless copied), and, where the window lets it, the
// handles of the pupil's own line can be dragged.

#include "classchart/ClassChart.h"

#include <QWidget>

#include <functional>

class TActivityChart final : public QWidget {
    Q_OBJECT

public:
    explicit TActivityChart(std::function<TChartView()> ViewOf, QWidget* Parent = nullptr);

    TChartView View() const { return ViewOf(); }
    TChartGeometry Geometry() const;

    // The pointer, in the widget's coordinates: a press near a handle of the own line (when the
    // view shows it) drags that handle.
    void Press(QPointF At);
    void MoveTo(QPointF At);
    void Release();

    TOwnLine Own{};

signals:
    void OwnLineMoved();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    std::function<TChartView()> ViewOf;
    int Handle = 0; // 1 or 2 while one is dragged
};
