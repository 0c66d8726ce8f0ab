/*
 * Draws the function View.S around its best value, marks that value and the student's own one on
 * the curve, and writes both below the plot. The horizontal range is settled first, then the
 * vertical one from it, and only then do the px and py mappings exist that everything inside the
 * frame uses. ShortNumber formats the numbers here and in the influence texts.
 */
#include "classchart/ParabolaChart.h"

#include "classchart/ClassChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor CurveColour(120, 0, 0);
const QColor BestColour(220, 0, 0);
const QColor OwnColour(0, 90, 210);
const QColor FrameColour(60, 60, 60);

} // namespace

// Formats the absolute value and puts a true minus sign in front: -1.5 with a comma, 'f' and 2
// gives "−1,50". Negative zero gets no sign, and infinity or NaN becomes "---".
QString ShortNumber(double Value, char16_t Separator, char Format, int Precision) {
    if (!std::isfinite(Value))
        return u"---"_s;
    QString text = QString::number(std::fabs(Value), Format, Precision).replace(u'.', QChar(Separator));
    return (std::signbit(Value) && Value != 0.0 ? u"−"_s : QString()) + text;
}

void PaintParabola(QPainter& Painter, const TParabolaView& View, QSizeF Size) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.fillRect(QRectF(QPointF(0, 0), Size), Qt::white);
    // The design size is 300 × 200, so 600 × 400 gives u = 2; below 0.75 the text shrinks no
    // further.
    const double u = std::max(0.75, std::min(Size.width() / 300.0, Size.height() / 200.0));
    const QFont caption = ChartFace(13.0 * u, true), small = ChartFace(13.0 * u);
    const QFontMetricsF cm(caption), sm(small);
    Painter.setFont(caption);
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(6.0 * u, 2.0 * u, Size.width() - 12.0 * u, cm.height()), Qt::AlignLeft,
                     View.Caption);
    // The height leaves room for the caption above and two lines of small text below.
    const QRectF plot(8.0 * u, 6.0 * u + cm.height(), Size.width() - 16.0 * u,
                      Size.height() - 14.0 * u - cm.height() - 2.0 * sm.height());
    // Without usable values or room, only the background and the caption remain.
    if (!View.S || !std::isfinite(View.Best) || !std::isfinite(View.BestS) || plot.height() < 10.0) {
        Painter.restore();
        return;
    }
    // The range holds the best value in the middle and the own one with a margin.
    double half = std::max(View.HalfWidth, 1.25 * std::fabs(View.Own - View.Best));
    // A width of zero would make px divide by zero.
    if (!std::isfinite(half) || half <= 0.0)
        half = std::max(1.0, std::fabs(View.Best));
    const double lo = View.Best - half, hi = View.Best + half;
    constexpr int Samples = 120;
    double top = View.BestS;
    // The step of Samples visits just the two ends, where a parabola opening upwards is highest.
    for (int i = 0; i <= Samples; i += Samples)
        top = std::max(top, View.S(lo + (hi - lo) * i / Samples));
    // Leaves 8 % of headroom; a top of zero is replaced by 1 because py divides by it.
    top = top > 0.0 ? top * 1.08 : 1.0;
    const auto px = [&](double V) { return plot.left() + (V - lo) / (hi - lo) * plot.width(); };
    const auto py = [&](double S) { return plot.bottom() - S / top * plot.height(); };

    Painter.setPen(QPen(FrameColour, 1.0 * u));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(plot);
    // This inner save confines the clip to the curve and its marks; the texts below lie outside
    // the plot.
    Painter.save();
    Painter.setClipRect(plot);
    QPainterPath curve;
    for (int i = 0; i <= Samples; ++i) {
        const double v = lo + (hi - lo) * i / Samples;
        const QPointF p(px(v), py(View.S(v)));
        if (i == 0)
            curve.moveTo(p);
        else
            curve.lineTo(p);
    }
    Painter.setPen(QPen(CurveColour, 2.0 * u));
    Painter.drawPath(curve);
    // The minimum, dropped to the axis.
    const QPointF best(px(View.Best), py(View.BestS));
    Painter.setPen(QPen(BestColour, 1.0 * u, Qt::DashLine));
    Painter.drawLine(best, QPointF(best.x(), plot.bottom()));
    Painter.setPen(QPen(BestColour.darker(130), 1.2 * u));
    Painter.setBrush(BestColour);
    Painter.drawEllipse(best, 4.5 * u, 4.5 * u);
    const double ownS = View.S(View.Own);
    const QPointF own(px(View.Own), py(ownS));
    Painter.setPen(QPen(OwnColour.darker(140), 1.2 * u));
    Painter.setBrush(OwnColour);
    Painter.drawEllipse(own, 5.0 * u, 5.0 * u);
    Painter.restore();

    Painter.setFont(small);
    // The y of drawText at a point is the baseline, hence the added ascent.
    const double line1 = plot.bottom() + 2.0 * u + sm.ascent();
    Painter.setPen(BestColour.darker(120));
    Painter.drawText(QPointF(plot.left(), line1),
                     u"nejlepší: %1 = %2, S = %3"_s.arg(View.Name, ShortNumber(View.Best, View.Separator),
                                                        ShortNumber(View.BestS, View.Separator)));
    Painter.setPen(OwnColour.darker(130));
    Painter.drawText(QPointF(plot.left(), line1 + sm.height()),
                     u"vaše: %1 = %2, S = %3"_s.arg(View.Name, ShortNumber(View.Own, View.Separator),
                                                    ShortNumber(ownS, View.Separator)));
    Painter.restore();
}
