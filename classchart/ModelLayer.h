#pragma once
// A curve fitted through a straight line, as the class chart shows it: in the data's own axes the
// curve itself in place of the line; in the linearised axes (ln y, ln x) the items and the line
// there, which the chart draws as it draws any line. Either way the legend names the model and
// says in one line what least squares minimises.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
struct TChartGeometry;

struct TChartModel {
    // ŷ at x in the data's own axes; NaN where the model has no value. Empty in the linearised
    // axes, where the chart's line is the model's.
    std::function<double(double)> Curve;
    // The lines in place of the equation and R², and the note below the others.
    QStringList Legend;
    QString Note;
    // What the view's items and the curve refer to, kept as long as the view.
    std::shared_ptr<const void> Keep;
};

// The curve across the plot, sampled finely enough to look smooth at any size, broken where it
// has no value.
void PaintCurve(QPainter& Painter, const TChartModel& Model, const TChartGeometry& Geometry, QColor Colour,
                double Width);
