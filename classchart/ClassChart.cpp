#include "classchart/ClassChart.h"

#include "chart/Shown.h"
#include "classchart/InfluenceLayer.h"
#include "classchart/PixelBatch.h"
#include "fonts/WindowFonts.h"
#include "model/NumberEntry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QColor MarkerFill(0, 128, 0);
const QColor MarkerEdge(0, 70, 0);
const QColor BestLine(220, 0, 0);
const QColor BestSquare(255, 0, 0, 45);
const QColor BestSquareEdge(200, 0, 0, 140);
const QColor OwnColour(0, 90, 210);
const QColor OwnSquare(0, 90, 255, 45);
const QColor OwnSquareEdge(0, 70, 200, 140);
const QColor Deviation(60, 60, 60);
const QColor CurrentRing(255, 140, 0);
const QColor Grid(222, 222, 222);
const QColor ZeroAxis(110, 110, 110);
const QColor Frame(60, 60, 60);
const QColor Confidence(220, 0, 0, 38);
const QColor Prediction(150, 0, 150);

// A face of the chart's text at a size, with its metrics. Made once per size: every redraw measures
// each tick label, and a font's metrics in pixels do not depend on the screen.
struct TChartFont {
    QFont Font;
    QFontMetricsF Metrics;
};

const TChartFont& ChartFont(double PixelSize, bool Bold = false) {
    thread_local std::map<std::pair<int, bool>, TChartFont> made;
    const std::pair<int, bool> key(std::max(1, static_cast<int>(std::lround(PixelSize))), Bold);
    auto found = made.find(key);
    if (found == made.end()) {
        QFont font(ChartFontFamily());
        font.setPixelSize(key.first);
        font.setBold(Bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        found = made.emplace(key, TChartFont{font, QFontMetricsF(font)}).first;
    }
    return found->second;
}

double UnitOf(QSizeF Size) {
    return std::max(0.5, std::min(Size.width() / 600.0, Size.height() / 400.0));
}

// The range of the values, with zero joined in when it lies close: a teacher reads the
// intercept off an axis that shows the origin.
std::pair<double, double> RangeOf(std::span<const double> Values) {
    if (Values.empty())
        return {1.0, 0.0};
    const auto [lo, hi] = std::minmax_element(Values.begin(), Values.end());
    double a = *lo, b = *hi;
    if (a > 0.0 && a < 0.25 * b)
        a = 0.0;
    if (b < 0.0 && b > 0.25 * a)
        b = 0.0;
    return {a, b};
}

struct TLegend {
    QStringList Lines;
    std::vector<QColor> Colours;
};

TLegend LegendOf(const TChartView& View) {
    TLegend legend;
    if (!View.HasFit || View.X.empty())
        return legend;
    const double a = View.Fit.Slope, b = View.ThroughOrigin ? 0.0 : View.Fit.Intercept;
    legend.Lines << EquationText(View.Fit.Slope, View.Fit.Intercept, View.ThroughOrigin, View.Separator);
    legend.Colours.push_back(BestLine.darker(120));
    legend.Lines << u"R² = "_s + Shown(View.Fit.RSquared, View.Separator);
    legend.Colours.push_back(Qt::black);
    const double best = SumOfSquares(View.X, View.Y, a, b);
    if (View.Layers.OwnLine) {
        const double own = SumOfSquares(View.X, View.Y, View.Own.Slope(), View.Own.Intercept());
        legend.Lines << u"Vaše přímka: S = %1 · Nejlepší přímka: S = %2"_s.arg(SumText(own, View.Separator),
                                                                               SumText(best, View.Separator));
        legend.Colours.push_back(OwnColour.darker(130));
        legend.Lines << EquationText(View.Own.Slope(), View.Own.Intercept(), false, View.Separator)
                            .replace(u"y = "_s, u"vaše: y = "_s);
        legend.Colours.push_back(OwnColour.darker(130));
    } else if (View.Layers.Squares) {
        legend.Lines << u"Součet čtverců odchylek: S = %1"_s.arg(SumText(best, View.Separator));
        legend.Colours.push_back(BestLine.darker(120));
    }
    if (View.LeftOut) {
        for (const QString& line : LeftOutText(*View.LeftOut, View.ThroughOrigin, View.Separator)) {
            legend.Lines << line;
            legend.Colours.push_back(LeftOutLegendColour());
        }
    }
    if (View.Bands && (View.Layers.ConfidenceBand || View.Layers.PredictionBand)) {
        const QString level =
            QString::number(View.Level * 100.0, 'g', 4).replace(u'.', QChar(View.Separator));
        QStringList bands;
        if (View.Layers.ConfidenceBand)
            bands << u"pás spolehlivosti"_s;
        if (View.Layers.PredictionBand)
            bands << u"predikční pás (čárkovaně)"_s;
        legend.Lines << bands.join(u", "_s) + u" na hladině %1 %"_s.arg(level);
        legend.Colours.push_back(Prediction);
    }
    return legend;
}

void PaintAxes(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    const double u = G.Unit;
    const QRectF& plot = G.Plot;
    const std::vector<double> xs = TickValues(G.XAxis), ys = TickValues(G.YAxis);
    std::vector<QLineF> grid;
    grid.reserve(xs.size() + ys.size());
    for (double x : xs)
        grid.emplace_back(G.PixelX(x), plot.top(), G.PixelX(x), plot.bottom());
    for (double y : ys)
        grid.emplace_back(plot.left(), G.PixelY(y), plot.right(), G.PixelY(y));
    Painter.setPen(QPen(Grid, 1.0 * u));
    Painter.drawLines(grid.data(), static_cast<int>(grid.size()));

    Painter.setPen(QPen(ZeroAxis, 1.6 * u));
    if (G.XAxis.Min < 0.0 && G.XAxis.Max > 0.0)
        Painter.drawLine(QLineF(G.PixelX(0.0), plot.top(), G.PixelX(0.0), plot.bottom()));
    if (G.YAxis.Min < 0.0 && G.YAxis.Max > 0.0)
        Painter.drawLine(QLineF(plot.left(), G.PixelY(0.0), plot.right(), G.PixelY(0.0)));

    Painter.setPen(QPen(Frame, 1.4 * u));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(plot);

    const TChartFont& labels = ChartFont(13.0 * u);
    Painter.setFont(labels.Font);
    const QFontMetricsF& m = labels.Metrics;
    Painter.setPen(Qt::black);
    for (double x : xs) {
        const QString text = QString::fromStdU16String(TickLabel(x, G.XAxis, View.Separator));
        const double w = m.horizontalAdvance(text);
        Painter.drawText(QPointF(G.PixelX(x) - w / 2.0, plot.bottom() + 5.0 * u + m.ascent()), text);
    }
    for (double y : ys) {
        const QString text = QString::fromStdU16String(TickLabel(y, G.YAxis, View.Separator));
        const double w = m.horizontalAdvance(text);
        Painter.drawText(
            QPointF(plot.left() - 6.0 * u - w, G.PixelY(y) + m.ascent() / 2.0 - m.descent() / 2.0), text);
    }
    const TChartFont& titles = ChartFont(14.0 * u, true);
    Painter.setFont(titles.Font);
    const QFontMetricsF& t = titles.Metrics;
    Painter.drawText(QPointF(plot.center().x() - t.horizontalAdvance(View.TitleX) / 2.0,
                             plot.bottom() + 9.0 * u + m.height() + t.ascent()),
                     View.TitleX);
    Painter.save();
    Painter.translate(6.0 * u + t.ascent(), plot.center().y() + t.horizontalAdvance(View.TitleY) / 2.0);
    Painter.rotate(-90.0);
    Painter.drawText(QPointF(0.0, 0.0), View.TitleY);
    Painter.restore();
}

// The vertical deviations of the points from a line, and the squares that have them as sides: to
// the right of the point for the best line, to the left for the student's, so the two never cover
// each other.
// Whether the painter lays pixels (window, PNG, clipboard) rather than vectors (SVG, PDF).
bool OnPixels(QPainter& Painter) {
    const QPaintEngine* engine = Painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

void PaintSquares(QPainter& Painter, const TChartView& View, const TChartGeometry& G, double Slope,
                  double Intercept, bool ToTheRight, QColor Fill, QColor Edge) {
    std::vector<QRectF> squares;
    squares.reserve(View.X.size());
    for (std::size_t i = 0; i < View.X.size(); ++i) {
        const double px = G.PixelX(View.X[i]);
        const double py = G.PixelY(View.Y[i]);
        const double ly = G.PixelY(Slope * View.X[i] + Intercept);
        const double side = std::fabs(py - ly);
        squares.emplace_back(ToTheRight ? px : px - side, std::min(py, ly), side, side);
    }
    if (squares.size() > 200) {
        // Thousands of squares overlap into one area: filled as their union, each pixel is blended
        // once however many squares cover it, and the edges, a thicket at that number, are left out.
        if (OnPixels(Painter) && FillRectUnion(Painter, squares, Fill))
            return;
        QPainterPath area;
        area.setFillRule(Qt::WindingFill);
        for (const QRectF& square : squares)
            area.addRect(square);
        Painter.save();
        Painter.setRenderHint(QPainter::Antialiasing, !OnPixels(Painter));
        Painter.fillPath(area, Fill);
        Painter.restore();
        return;
    }
    Painter.setPen(QPen(Edge, 1.0 * G.Unit));
    Painter.setBrush(Fill);
    // Upright squares need no smoothing; without it the raster engine fills thousands quickly.
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, !OnPixels(Painter) || squares.size() <= 50);
    Painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    Painter.restore();
}

void PaintDeviations(QPainter& Painter, const TChartView& View, const TChartGeometry& G, double Slope,
                     double Intercept, QColor Colour) {
    std::vector<QLineF> lines;
    lines.reserve(View.X.size());
    for (std::size_t i = 0; i < View.X.size(); ++i) {
        const double px = G.PixelX(View.X[i]);
        lines.emplace_back(px, G.PixelY(View.Y[i]), px, G.PixelY(Slope * View.X[i] + Intercept));
    }
    const QPen pen(Colour, 1.6 * G.Unit);
    if (OnPixels(Painter) && lines.size() > 50 && DrawVerticalLines(Painter, lines, pen, G.Plot))
        return;
    Painter.setPen(pen);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, !OnPixels(Painter) || lines.size() <= 50);
    Painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    Painter.restore();
}

void PaintLine(QPainter& Painter, const TChartGeometry& G, double Slope, double Intercept, QColor Colour,
               double Width) {
    const double x0 = G.XAxis.Min, x1 = G.XAxis.Max;
    Painter.setPen(QPen(Colour, Width * G.Unit, Qt::SolidLine, Qt::RoundCap));
    const QLineF line(G.PixelX(x0), G.PixelY(Slope * x0 + Intercept), G.PixelX(x1),
                      G.PixelY(Slope * x1 + Intercept));
    if (OnPixels(Painter))
        StrokeLongLine(Painter, line, G.Plot);
    else
        Painter.drawLine(line);
}

void PaintBands(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    if (!View.Bands || !View.HasFit)
        return;
    constexpr int Samples = 160;
    QPolygonF ciLo, ciHi, piLo, piHi;
    for (int i = 0; i <= Samples; ++i) {
        const double x = G.XAxis.Min + (G.XAxis.Max - G.XAxis.Min) * i / Samples;
        const TBandEdges e = View.Bands(x);
        const double px = G.PixelX(x);
        if (std::isfinite(e.CiLo) && std::isfinite(e.CiHi)) {
            ciLo << QPointF(px, G.PixelY(e.CiLo));
            ciHi << QPointF(px, G.PixelY(e.CiHi));
        }
        if (std::isfinite(e.PiLo) && std::isfinite(e.PiHi)) {
            piLo << QPointF(px, G.PixelY(e.PiLo));
            piHi << QPointF(px, G.PixelY(e.PiHi));
        }
    }
    if (View.Layers.ConfidenceBand && ciLo.size() > 1) {
        QPolygonF area = ciHi;
        for (qsizetype i = ciLo.size() - 1; i >= 0; --i)
            area << ciLo[i];
        Painter.setPen(QPen(Confidence.darker(150), 1.0 * G.Unit));
        Painter.setBrush(Confidence);
        Painter.drawPolygon(area);
    }
    if (View.Layers.PredictionBand && piLo.size() > 1) {
        Painter.setPen(QPen(Prediction, 1.8 * G.Unit, Qt::DashLine));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPolyline(piLo);
        Painter.drawPolyline(piHi);
    }
}

void PaintMarkers(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    const double r = 5.0 * G.Unit;
    Painter.setPen(QPen(MarkerEdge, 1.2 * G.Unit));
    Painter.setBrush(MarkerFill);
    bool stamped = false;
    if (OnPixels(Painter) && View.X.size() > 50) {
        // Many markers on pixels: one marker drawn once at the device's resolution and stamped,
        // as sharp as drawn one by one and many times cheaper.
        const QTransform& t = Painter.deviceTransform();
        const double scale = std::sqrt(std::fabs(t.determinant()));
        const int side = static_cast<int>(std::ceil(2.0 * r * scale + 4.0));
        QImage marker(side, side, QImage::Format_ARGB32_Premultiplied);
        marker.fill(Qt::transparent);
        {
            QPainter stamp(&marker);
            stamp.setRenderHint(QPainter::Antialiasing, true);
            stamp.setPen(QPen(MarkerEdge, 1.2 * G.Unit * scale));
            stamp.setBrush(MarkerFill);
            stamp.drawEllipse(QPointF(side / 2.0, side / 2.0), r * scale, r * scale);
        }
        std::vector<QPoint> at(View.X.size());
        for (std::size_t i = 0; i < View.X.size(); ++i) {
            const QPointF centre = t.map(QPointF(G.PixelX(View.X[i]), G.PixelY(View.Y[i])));
            at[i] = QPoint(static_cast<int>(std::round(centre.x() - side / 2.0)),
                           static_cast<int>(std::round(centre.y() - side / 2.0)));
        }
        stamped = StampImages(Painter, marker, at);
    }
    if (!stamped)
        for (std::size_t i = 0; i < View.X.size(); ++i)
            Painter.drawEllipse(QPointF(G.PixelX(View.X[i]), G.PixelY(View.Y[i])), r, r);
    if (View.Current >= 0 && static_cast<std::size_t>(View.Current) < View.X.size()) {
        const auto k = static_cast<std::size_t>(View.Current);
        Painter.setPen(QPen(CurrentRing, 3.0 * G.Unit));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawEllipse(QPointF(G.PixelX(View.X[k]), G.PixelY(View.Y[k])), 2.0 * r, 2.0 * r);
    }
}

void PaintHandles(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    const double r = 7.0 * G.Unit;
    Painter.setPen(QPen(OwnColour, 2.5 * G.Unit));
    Painter.setBrush(Qt::white);
    for (QPointF h : {View.Own.First, View.Own.Second}) {
        const QPointF at(G.PixelX(h.x()), G.PixelY(h.y()));
        Painter.drawRect(QRectF(at.x() - r, at.y() - r, 2.0 * r, 2.0 * r));
    }
}

// The legend goes into the corner of the plot that the fewest points fall into; returns where (an
// empty rectangle without a legend).
QRectF PaintLegend(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    const TLegend legend = LegendOf(View);
    if (legend.Lines.isEmpty())
        return {};
    const double u = G.Unit;
    const TChartFont& text = ChartFont(15.0 * u);
    const QFontMetricsF& m = text.Metrics;
    double width = 0.0;
    for (const QString& line : legend.Lines)
        width = std::max(width, m.horizontalAdvance(line));
    const QSizeF box(width + 16.0 * u, m.height() * static_cast<double>(legend.Lines.size()) + 12.0 * u);
    const QRectF inner = G.Plot.adjusted(8.0 * u, 8.0 * u, -8.0 * u, -8.0 * u);
    const std::array<QRectF, 4> corners = {
        QRectF(inner.topLeft(), box), QRectF(QPointF(inner.right() - box.width(), inner.top()), box),
        QRectF(QPointF(inner.right() - box.width(), inner.bottom() - box.height()), box),
        QRectF(QPointF(inner.left(), inner.bottom() - box.height()), box)};
    // The corners with a margin, their edges taken once as QRectF::contains takes them.
    std::array<std::array<double, 4>, 4> bounds{};
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const QRectF r = corners[c].adjusted(-6.0 * u, -6.0 * u, 6.0 * u, 6.0 * u);
        bounds[c] = {r.left(), r.right(), r.top(), r.bottom()};
    }
    std::array<std::size_t, 4> counts{};
    for (std::size_t i = 0; i < View.X.size(); ++i) {
        const double x = G.PixelX(View.X[i]), y = G.PixelY(View.Y[i]);
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const auto& [left, right, top, bottom] = bounds[c];
            counts[c] += x >= left && x <= right && y >= top && y <= bottom ? 1U : 0U;
        }
    }
    const auto best =
        static_cast<std::size_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    const QRectF at = corners[best];
    Painter.setPen(QPen(QColor(150, 150, 150), 1.0 * u));
    Painter.setBrush(QColor(255, 255, 255, 225));
    Painter.drawRoundedRect(at, 4.0 * u, 4.0 * u);
    Painter.setFont(text.Font);
    for (qsizetype i = 0; i < legend.Lines.size(); ++i) {
        Painter.setPen(legend.Colours[static_cast<std::size_t>(i)]);
        Painter.drawText(QPointF(at.left() + 8.0 * u,
                                 at.top() + 6.0 * u + m.ascent() + m.height() * static_cast<double>(i)),
                         legend.Lines[i]);
    }
    return at;
}

} // namespace

double TOwnLine::Slope() const {
    const double dx = Second.x() - First.x();
    return dx == 0.0 ? 0.0 : (Second.y() - First.y()) / dx;
}

double TOwnLine::Intercept() const {
    return First.y() - Slope() * First.x();
}

namespace {

// Where Value lies on the axis, 0 at its Min and 1 at its Max. An axis from -1e308 to 1e308 is
// wider than the largest double: its halves are taken then (halving is exact, so the share is the
// same), never an infinity that would make every pixel NaN.
double ShareOf(double Value, const TAxisScale& Axis) {
    const double offset = Value - Axis.Min, span = Axis.Max - Axis.Min;
    if (std::isfinite(offset) && std::isfinite(span))
        return offset / span;
    return (Value / 2.0 - Axis.Min / 2.0) / (Axis.Max / 2.0 - Axis.Min / 2.0);
}

// The value at Share of the axis, the way back.
double ValueAt(double Share, const TAxisScale& Axis) {
    const double span = Axis.Max - Axis.Min;
    if (std::isfinite(span))
        return Axis.Min + Share * span;
    const double half = Share * (Axis.Max / 2.0 - Axis.Min / 2.0);
    return Axis.Min + half + half;
}

} // namespace

double TChartGeometry::PixelX(double X) const {
    return Plot.left() + ShareOf(X, XAxis) * Plot.width();
}

double TChartGeometry::PixelY(double Y) const {
    return Plot.bottom() - ShareOf(Y, YAxis) * Plot.height();
}

double TChartGeometry::ValueX(double Px) const {
    return ValueAt((Px - Plot.left()) / Plot.width(), XAxis);
}

double TChartGeometry::ValueY(double Py) const {
    return ValueAt((Plot.bottom() - Py) / Plot.height(), YAxis);
}

TChartGeometry ChartGeometry(const TChartView& View, QSizeF Size) {
    TChartGeometry g{};
    g.Unit = UnitOf(Size);
    const double u = g.Unit;
    const QFontMetricsF& labels = ChartFont(13.0 * u).Metrics;
    const QFontMetricsF& titles = ChartFont(14.0 * u, true).Metrics;
    // A first guess of the plotting area chooses how many ticks fit; the labels of those ticks then
    // set the left margin.
    const double guessW = std::max(50.0, Size.width() - 90.0 * u);
    const double guessH = std::max(50.0, Size.height() - 70.0 * u);
    const auto [xLo, xHi] = RangeOf(View.X);
    const auto [yLo, yHi] = RangeOf(View.Y);
    int xTicks = static_cast<int>(guessW / (90.0 * u));
    g.XAxis = View.FixedX ? *View.FixedX : NiceScale(xLo, xHi, xTicks);
    g.YAxis = View.FixedY ? *View.FixedY : NiceScale(yLo, yHi, static_cast<int>(guessH / (55.0 * u)));
    double labelWidth = 0.0;
    for (double y : TickValues(g.YAxis))
        labelWidth = std::max(labelWidth, labels.horizontalAdvance(QString::fromStdU16String(
                                              TickLabel(y, g.YAxis, View.Separator))));
    const auto labelOf = [&](double X) {
        return labels.horizontalAdvance(QString::fromStdU16String(TickLabel(X, g.XAxis, View.Separator)));
    };
    std::vector<double> xs = TickValues(g.XAxis);
    // Labels wider than the room between their ticks (many digits, an exponent) ask for fewer.
    const double plotWidth = Size.width() - (26.0 * u + titles.height() + labelWidth) - 24.0 * u;
    for (;;) {
        double widest = 0.0;
        for (double x : xs)
            widest = std::max(widest, labelOf(x));
        const double room = plotWidth * (ShareOf(g.XAxis.Min + g.XAxis.Step, g.XAxis));
        if (View.FixedX || xTicks <= 2 || xs.size() <= 2 || widest + 12.0 * u <= room)
            break;
        g.XAxis = NiceScale(xLo, xHi, --xTicks);
        xs = TickValues(g.XAxis);
    }
    // The first and last x labels stand centred under the ends of the axis: a long one (many digits,
    // an exponent) gets the room it needs beside the plot, not cut at the picture's edge.
    const auto halfLabel = [&](double X) { return labelOf(X) / 2.0 + 4.0 * u; };
    const double firstHalf = xs.empty() ? 0.0 : halfLabel(xs.front());
    const double lastHalf = xs.empty() ? 0.0 : halfLabel(xs.back());
    const double left = std::max(6.0 * u + titles.height() + 8.0 * u + labelWidth + 6.0 * u, firstHalf);
    const double bottom = 5.0 * u + labels.height() + 4.0 * u + titles.height() + 8.0 * u;
    const double right = std::max(24.0 * u, lastHalf), top = 16.0 * u;
    g.Plot = QRectF(left, top, std::max(10.0, Size.width() - left - right),
                    std::max(10.0, Size.height() - top - bottom));
    return g;
}

void PaintClassChart(QPainter& Painter, const TChartView& View, QSizeF Size) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.fillRect(QRectF(QPointF(0.0, 0.0), Size), Qt::white);
    const TChartGeometry g = ChartGeometry(View, Size);
    PaintAxes(Painter, View, g);

    Painter.save();
    Painter.setClipRect(g.Plot);
    const bool fit = View.HasFit && !View.X.empty();
    const double a = View.Fit.Slope, b = View.ThroughOrigin ? 0.0 : View.Fit.Intercept;
    if (fit)
        PaintBands(Painter, View, g);
    if (fit && View.Layers.Squares)
        PaintSquares(Painter, View, g, a, b, true, BestSquare, BestSquareEdge);
    if (View.Layers.OwnLine && View.Layers.Squares)
        PaintSquares(Painter, View, g, View.Own.Slope(), View.Own.Intercept(), false, OwnSquare,
                     OwnSquareEdge);
    if (View.Layers.OwnLine && (View.Layers.Residuals || View.Layers.Squares))
        PaintDeviations(Painter, View, g, View.Own.Slope(), View.Own.Intercept(), OwnColour);
    if (fit && (View.Layers.Residuals || View.Layers.Squares))
        PaintDeviations(Painter, View, g, a, b, Deviation);
    if (View.Layers.OwnLine)
        PaintLine(Painter, g, View.Own.Slope(), View.Own.Intercept(), OwnColour, 2.5);
    if (fit)
        PaintLeftOut(Painter, View, g);
    if (fit)
        PaintLine(Painter, g, a, b, BestLine, 3.0);
    PaintMarkers(Painter, View, g);
    PaintInfluential(Painter, View, g);
    if (View.Layers.OwnLine)
        PaintHandles(Painter, View, g);
    Painter.restore();

    const QRectF legend = PaintLegend(Painter, View, g);
    PaintInfluenceLabels(Painter, View, g, legend);
    Painter.restore();
}

QString EquationText(double Slope, double Intercept, bool ThroughOrigin, char16_t Separator) {
    QString text = u"y = "_s + Shown(Slope, Separator) + u"·x"_s;
    if (ThroughOrigin)
        return text;
    if (std::signbit(Intercept) && Intercept != 0.0)
        return text + u" − "_s + Shown(-Intercept, Separator);
    return text + u" + "_s + Shown(Intercept, Separator);
}

QString SumText(double S, char16_t Separator) {
    if (!std::isfinite(S))
        return u"∞"_s;
    // Three significant digits, never an exponent below a million: a class reads 1240, not 1,24e+03.
    const int digits = S == 0.0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(S)))) + 1;
    QString text =
        std::fabs(S) >= 1e6 ? QString::number(S, 'g', 3) : QString::number(S, 'f', std::max(0, 3 - digits));
    return text.replace(u'.', QChar(Separator));
}

QString ChartFontFamily() {
    static const QString family = [] {
        const QString folder = ChartFontFolder();
        const int id = QFontDatabase::addApplicationFont(folder + u"/LiberationSans-Regular.ttf"_s);
        QFontDatabase::addApplicationFont(folder + u"/LiberationSans-Bold.ttf"_s);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return names.isEmpty() ? QGuiApplication::font().family() : names.front();
    }();
    return family;
}

QFont ChartFace(double PixelSize, bool Bold) {
    return ChartFont(PixelSize, Bold).Font;
}

TOwnLine DefaultOwnLine(const TChartView& View, const TChartGeometry& Geometry) {
    long double sum = 0.0L;
    for (double y : View.Y)
        sum += y;
    const double level = View.Y.empty() ? (Geometry.YAxis.Min + Geometry.YAxis.Max) / 2.0
                                        : static_cast<double>(sum / static_cast<long double>(View.Y.size()));
    const double span = Geometry.XAxis.Max - Geometry.XAxis.Min;
    return {QPointF(Geometry.XAxis.Min + 0.2 * span, level), QPointF(Geometry.XAxis.Min + 0.8 * span, level)};
}
