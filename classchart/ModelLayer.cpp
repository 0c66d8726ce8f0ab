#include "classchart/ModelLayer.h"

#include "classchart/ClassChart.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

void PaintCurve(QPainter& Painter, const TChartModel& Model, const TChartGeometry& G, QColor Colour,
                double Width) {
    if (!Model.Curve)
        return;
    // One sample every two design pixels; a point far above or below the plot is held a few plot
    // heights away, where its segment still leaves the plot in the right place within a sample.
    const int samples = std::clamp(static_cast<int>(G.Plot.width() / (2.0 * G.Unit)), 16, 2000);
    const double top = G.Plot.top() - 4.0 * G.Plot.height(), bottom = G.Plot.bottom() + 4.0 * G.Plot.height();
    Painter.save();
    Painter.setPen(QPen(Colour, Width * G.Unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.setBrush(Qt::NoBrush);
    QPolygonF piece;
    const auto flush = [&] {
        if (piece.size() > 1)
            Painter.drawPolyline(piece);
        piece.clear();
    };
    for (int i = 0; i <= samples; ++i) {
        const double x = G.ValueX(G.Plot.left() + G.Plot.width() * i / samples);
        const double y = Model.Curve(x);
        // Beyond the double range the curve leaves the plot upwards or downwards.
        const double py = std::isinf(y) ? (y > 0.0 ? top : bottom) : G.PixelY(y);
        if (!std::isfinite(py)) {
            flush();
            continue;
        }
        piece << QPointF(G.PixelX(x), std::clamp(py, top, bottom));
    }
    flush();
    Painter.restore();
}
