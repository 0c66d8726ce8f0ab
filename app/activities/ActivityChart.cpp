/*
 * Paints the chart from a view fetched anew for each use and lets the handles of the own line be
 * dragged. Press chooses a handle, MoveTo writes its new value into Own and emits OwnLineMoved,
 * and Release lets go. Press looks for the handles in the view while MoveTo changes Own, so the
 * view's callback has to pass Own on for the two to agree.
 */
#include "app/activities/ActivityChart.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// As far from a handle as a press may land and still take it, in the chart's units.
constexpr double GrabRadius = 11.0;

} // namespace

TActivityChart::TActivityChart(std::function<TChartView()> View, QWidget* Parent)
    : QWidget(Parent), ViewOf(std::move(View)) {
    // Qt no longer clears the background before a paint, so the chart must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 220);
}

TChartGeometry TActivityChart::Geometry() const {
    return ChartGeometry(View(), QSizeF(size()));
}

void TActivityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintClassChart(painter, View(), QSizeF(size()));
}

void TActivityChart::Press(QPointF At) {
    const TChartView view = View();
    if (!view.Layers.OwnLine)
        return;
    const TChartGeometry g = ChartGeometry(view, QSizeF(size()));
    const QPointF handles[] = {view.Own.First, view.Own.Second};
    for (int i = 0; i < 2; ++i) {
        const QPointF p(g.PixelX(handles[i].x()), g.PixelY(handles[i].y()));
        // The reach grows with the chart: with a Unit of 2 it is 22 pixels. Where both handles are
        // within reach, the first wins.
        if (std::hypot(p.x() - At.x(), p.y() - At.y()) <= GrabRadius * g.Unit) {
            Handle = i + 1;
            return;
        }
    }
}

void TActivityChart::MoveTo(QPointF At) {
    if (Handle == 0)
        return;
    const TChartGeometry g = Geometry();
    const QPointF value(g.ValueX(At.x()), g.ValueY(At.y()));
    QPointF& moved = Handle == 1 ? Own.First : Own.Second;
    // Only x is compared, so (3, 1) and (3, 5) are refused too, as a vertical line has no slope.
    // The handle stays held and the next move may succeed.
    const QPointF& other = Handle == 1 ? Own.Second : Own.First;
    // Two handles in one place give no line: the moved one stays where it was.
    if (value.x() == other.x())
        return;
    moved = value;
    update();
    emit OwnLineMoved();
}

void TActivityChart::Release() {
    Handle = 0;
}

void TActivityChart::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Press(Event->position());
}

void TActivityChart::mouseMoveEvent(QMouseEvent* Event) {
    MoveTo(Event->position());
}

void TActivityChart::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Release();
}
