/*
 * Draws a histogram of a set of values, with an optional normal curve, a shaded interval and
 * labelled marks. SetPicture stores the picture and asks for a repaint; paintEvent works
 * everything else out anew from it and the widget's size. The horizontal scale is settled first,
 * then the counts, then the vertical scale, because each depends on the one before. Painting runs
 * from back to front: interval, bars, curve, axis and texts, marks.
 */
#include "app/activities/HistogramView.h"

#include "activities/Resampling.h"
#include "chartscale/ChartScale.h"
#include "classchart/ClassChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

THistogramView::THistogramView(QWidget* Parent) : QWidget(Parent) {
    // Qt then does not clear the background, so paintEvent has to cover the whole widget itself,
    // which its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(300, 200);
}

void THistogramView::SetPicture(THistogramPicture Picture) {
    Shown = std::move(Picture);
    update();
}

void THistogramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    QFont face(ChartFontFamily());
    face.setPixelSize(12);
    painter.setFont(face);
    const QFontMetricsF metrics(face);
    const double line = metrics.height();
    // Leaves two text lines above for mark labels and three below for the tick labels and a
    // two-line title. With a line of 15 pixels, a widget of 300 by 200 gets a plot of 244 by 109.
    const QRectF plot(40.0, 8.0 + 2.0 * line, width() - 56.0, height() - 16.0 - 5.0 * line);
    if (plot.width() < 20.0 || plot.height() < 20.0)
        return;
    // Aims at about one tick per 80 pixels, but at least two: a plot 244 wide asks for 3.
    const TAxisScale axis = NiceScale(Shown.Lo, Shown.Hi, std::max(2, static_cast<int>(plot.width() / 80.0)));
    const auto px = [&](double V) {
        return plot.left() + (V - axis.Min) / (axis.Max - axis.Min) * plot.width();
    };
    // The bins divide the whole axis, not Lo to Hi, so the bars fit the scale exactly. Bins must
    // be at least 1, as the width below is divided by it and the maximum needs a count to point
    // to.
    const std::vector<int> counts = Histogram(Shown.Values, axis.Min, axis.Max, Shown.Bins);
    const double bin = (axis.Max - axis.Min) / Shown.Bins;
    const double n = static_cast<double>(Shown.Values.size());
    double top = *std::max_element(counts.begin(), counts.end());
    // Scales the normal density to expected counts per bin, so that it can share the bars' axis:
    // 1000 values, a bin of 0.5 and sd 1 give about 199.5 at the mean. Call it only when Normal is
    // set and its sd is above zero.
    const auto expected = [&](double V) {
        const auto [mean, sd] = *Shown.Normal;
        const double z = (V - mean) / sd;
        return n * bin * std::exp(-0.5 * z * z) / (sd * std::sqrt(2.0 * std::numbers::pi));
    };
    // The curve is highest at its mean, so including that point keeps it from being cut off above
    // the bars.
    if (Shown.Normal && Shown.Normal->second > 0.0)
        top = std::max(top, expected(Shown.Normal->first));
    // The floor of 1 prevents a division by zero when nothing was counted, and the factor leaves
    // some headroom: a highest bar of 50 gives a scale up to 54.
    top = std::max(top, 1.0) * 1.08;
    const auto py = [&](double Count) { return plot.bottom() - Count / top * plot.height(); };

    if (Shown.Interval)
        painter.fillRect(QRectF(QPointF(px(Shown.Interval->first), plot.top()),
                                QPointF(px(Shown.Interval->second), plot.bottom())),
                         QColor(0, 160, 0, 40));
    painter.setPen(QPen(QColor(40, 70, 150), 1.0));
    painter.setBrush(QColor(90, 130, 210));
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            painter.drawRect(QRectF(QPointF(px(axis.Min + static_cast<double>(i) * bin), py(counts[i])),
                                    QPointF(px(axis.Min + static_cast<double>(i + 1) * bin), plot.bottom())));
    if (Shown.Normal && Shown.Normal->second > 0.0) {
        QPainterPath curve;
        // 201 points joined by short straight lines look like a smooth curve.
        for (int i = 0; i <= 200; ++i) {
            const double v = axis.Min + (axis.Max - axis.Min) * i / 200.0;
            const QPointF p(px(v), py(expected(v)));
            i == 0 ? curve.moveTo(p) : curve.lineTo(p);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(210, 0, 0), 2.0));
        painter.drawPath(curve);
    }
    painter.setPen(QPen(QColor(60, 60, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (double v : TickValues(axis)) {
        const double x = px(v);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4.0));
        const QString label = QString::fromStdU16String(TickLabel(v, axis, Shown.Separator));
        painter.drawText(QRectF(x - 60.0, plot.bottom() + 5.0, 120.0, line), Qt::AlignHCenter, label);
    }
    painter.drawText(QRectF(plot.left() - 30.0, plot.bottom() + 6.0 + line, plot.width() + 40.0, 2.0 * line),
                     Qt::AlignHCenter | Qt::TextWordWrap, Shown.Title);
    painter.drawText(QRectF(2.0, plot.top() - 2.0, 36.0, line), Qt::AlignRight,
                     QString::number(static_cast<int>(top / 1.08)));
    painter.drawText(QRectF(2.0, plot.bottom() - line, 36.0, line), Qt::AlignRight, u"0"_s);
    int row = 0;
    for (const THistogramMark& mark : Shown.Marks) {
        const double x = px(mark.Value);
        painter.setPen(QPen(QColor(0, 0, 0), 2.0, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.top() - 2.0), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        const double w = metrics.horizontalAdvance(mark.Label) + 4.0;
        // The label is centred on its mark but kept inside the widget: a mark at x = 10 with a
        // label 60 wide would start at -20 and is moved to 0.
        const double left = std::clamp(x - w / 2.0, 0.0, width() - w);
        // Labels alternate between the two lines above the plot so that neighbouring ones do not
        // collide; the third is back on the first line.
        painter.drawText(QRectF(left, 4.0 + (row % 2) * line, w, line), Qt::AlignHCenter, mark.Label);
        ++row;
    }
}
