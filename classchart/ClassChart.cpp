/*
 * Lays out and paints the regression chart and puts the same view into words. ChartGeometry
 * chooses the axes and the plot rectangle from the data and the text's metrics; its result then
 * turns values into pixels for the layers, and pixels back into values. PaintClassChart draws from
 * back to front: the axes, the layers clipped to the plot, then the legend, whose rectangle is
 * handed on to the influence labels. Measuring and drawing share one font cache per thread, so a
 * label takes the room that was kept for it. The remaining functions write equations and sums and
 * place the handles of the own line.
 */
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
// The fourth number is the alpha: at 45 of 255 the grid shows through a square, and squares drawn
// one by one darken where they overlap.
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
const QColor PredictionMarkColour(200, 90, 0);
const QColor WarningColour(190, 0, 0);

// A face of the chart's text at a size, with its metrics. Made once per size: every redraw measures
// each tick label, and a font's metrics in pixels do not depend on the screen.
struct TChartFont {
    QFont Font;
    QFontMetricsF Metrics;
};

// The size is rounded to whole pixels and held to at least 1, because it is the key of the cache
// and QFont takes no pixel size of zero: 12.6 and 13.4 share the face of 13. A std::map leaves its
// entries in place when it grows, so a caller may keep one returned reference while it asks for
// another size, as ChartGeometry does with labels and titles.
const TChartFont& ChartFont(double PixelSize, bool Bold = false) {
    thread_local std::map<std::pair<int, bool>, TChartFont> made;
    const std::pair<int, bool> key(std::max(1, static_cast<int>(std::lround(PixelSize))), Bold);
    auto found = made.find(key);
    if (found == made.end()) {
        QFont font(ChartFontFamily());
        font.setPixelSize(key.first);
        font.setBold(Bold);
        // Unhinted letters keep their proportions at any scale, so widths measured here still hold
        // when the painter is scaled up for a larger picture.
        font.setHintingPreference(QFont::PreferNoHinting);
        found = made.emplace(key, TChartFont{font, QFontMetricsF(font)}).first;
    }
    return found->second;
}

// The factor for pen widths, gaps and text: 1 at 600 × 400, and the tighter direction decides, so
// 1200 × 500 gives 1.25 and not 2. Below 300 × 200 it stays at 0.5, which keeps the tick labels at
// 7 pixels instead of letting them shrink away.
double UnitOf(QSizeF Size) {
    return std::max(0.5, std::min(Size.width() / 600.0, Size.height() / 400.0));
}

// The range of the values, with zero joined in when it lies close: a teacher reads the
// intercept off an axis that shows the origin.
std::pair<double, double> RangeOf(std::span<const double> Values) {
    // Lo above Hi is how NiceScale is told that there are no values.
    if (Values.empty())
        return {1.0, 0.0};
    const auto [lo, hi] = std::minmax_element(Values.begin(), Values.end());
    double a = *lo, b = *hi;
    // Values from 2 to 10 start at 0, since 2 is below a quarter of 10; values from 3 to 10 keep
    // their 3. The next test mirrors this for negative values, so -10 to -2 ends at 0.
    if (a > 0.0 && a < 0.25 * b)
        a = 0.0;
    if (b < 0.0 && b > 0.25 * a)
        b = 0.0;
    return {a, b};
}

// What a row of the legend stands for, drawn as a short sample before it in its line's colour.
enum class TKey { None, Best, Own, ConfidenceArea, PredictionEdges, PredictedPoint };

// Three lists with one entry per row. Rows go in through Add, which keeps the lists equally long;
// PaintLegend reads all three at the same index.
struct TLegend {
    QStringList Lines;
    std::vector<QColor> Colours;
    std::vector<TKey> Keys;
    void Add(const QString& Line, QColor Colour, TKey Key = TKey::None) {
        Lines << Line;
        Colours.push_back(Colour);
        Keys.push_back(Key);
    }
};

// The colours of text in a legend: the line's own, opaque.
QColor Opaque(QColor Colour) {
    Colour.setAlpha(255);
    return Colour;
}

QString LevelText(const TChartView& View) {
    // A level of 0.95 reads "95 %" and 0.999 reads "99,9 %" with a decimal comma. The space is a
    // non-breaking one, so the sign stays with its number.
    return QString::number(View.Level * 100.0, 'g', 4).replace(u'.', QChar(View.Separator)) + u"\u00a0%"_s;
}

bool ShowsPrediction(const TChartView& View) {
    // The one test that the legend, the axes, the painting and the description share, so a
    // prediction appears in all of them or in none. It also guarantees the points and the
    // prediction that Extrapolated dereferences without asking.
    return View.Prediction && View.HasFit && !View.X.empty() && !View.Layers.HideBest;
}

// Whether the predicted x lies outside the measured x: the line is then extrapolated.
bool Extrapolated(const TChartView& View) {
    const auto [lo, hi] = std::minmax_element(View.X.begin(), View.X.end());
    // A prediction exactly at the smallest or largest measured x still counts as inside the range.
    return View.Prediction->X < *lo || View.Prediction->X > *hi;
}

void AddPredictionRows(TLegend& Legend, const TChartView& View) {
    if (!ShowsPrediction(View))
        return;
    const TPredictionMark& p = *View.Prediction;
    const auto n = [&](double Value) { return ShownInChart(Value, View.Separator, View.Digits); };
    Legend.Add(u"Předpověď při x = %1: ŷ = %2"_s.arg(n(p.X), n(p.Y)), Opaque(PredictionMarkColour),
               TKey::PredictedPoint);
    // Intervals that are not finite drop this row, while the predicted value above stays. The row
    // has no key of its own, since it continues the row of the diamond.
    if (std::isfinite(p.CiLo) && std::isfinite(p.PiLo))
        Legend.Add(u"střední hodnota (%1; %2), nové měření (%3; %4)"_s.arg(n(p.CiLo), n(p.CiHi), n(p.PiLo),
                                                                           n(p.PiHi)),
                   Opaque(PredictionMarkColour));
    if (Extrapolated(View)) {
        const auto [lo, hi] = std::minmax_element(View.X.begin(), View.X.end());
        Legend.Add(
            u"Pozor: x leží mimo naměřený rozsah %1 až %2, přímka tam nemusí platit"_s.arg(n(*lo), n(*hi)),
            WarningColour);
    }
}

// A model's note says what is minimised, or why it cannot be fitted.
void AddModelNote(const TChartView& View, TLegend& Legend) {
    if (View.Model && !View.Model->Note.isEmpty())
        Legend.Add(View.Model->Note, QColor(80, 80, 80));
}

// Collects the rows from top to bottom in the order they are shown: equation and R², sums of
// squares, left-out points, repeats, bands, prediction, note. Without a fit or without points only
// the model's note remains.
TLegend LegendOf(const TChartView& View) {
    TLegend legend;
    if (!View.HasFit || View.X.empty()) {
        AddModelNote(View, legend);
        return legend;
    }
    // Through the origin the intercept counts as 0 whatever Fit holds, as in PaintClassChart, so
    // that S is measured from the very line that is drawn.
    const double a = View.Fit.Slope, b = View.ThroughOrigin ? 0.0 : View.Fit.Intercept;
    const bool best = !View.Layers.HideBest;
    const char16_t sep = View.Separator;
    if (View.Model) {
        // The curve's equation first, then its R² values.
        for (qsizetype i = 0; i < View.Model->Legend.size(); ++i)
            if (i > 0 || best)
                legend.Add(View.Model->Legend[i], i == 0 ? BestLine : QColor(Qt::black),
                           i == 0 ? TKey::Best : TKey::None);
    } else {
        if (best)
            legend.Add(EquationText(View.Fit.Slope, View.Fit.Intercept, View.ThroughOrigin, sep, View.Digits),
                       BestLine, TKey::Best);
        legend.Add(u"R² = "_s + ShownInChart(View.Fit.RSquared, sep, View.Digits), Qt::black);
    }
    const double bestSum = SumOfSquares(View.X, View.Y, a, b);
    if (View.Layers.OwnLine) {
        const double own = SumOfSquares(View.X, View.Y, View.Own.Slope(), View.Own.Intercept());
        // One row holds both sums so they can be compared; with the best line hidden only the own
        // sum is written. As the best sum already stands here, the row for Squares further down is
        // needed only without an own line.
        QString sums = u"Vaše přímka: S = %1"_s.arg(SumText(own, sep, View.Digits));
        if (best)
            sums += u" · Nejlepší přímka: S = %1"_s.arg(SumText(bestSum, sep, View.Digits));
        legend.Add(sums, OwnColour);
        // A zero intercept of the own line is left out, as a pupil would write the line.
        legend.Add(EquationText(View.Own.Slope(), View.Own.Intercept(), View.Own.Intercept() == 0.0, sep,
                                View.Digits)
                       .replace(u"y = "_s, u"vaše: y = "_s),
                   OwnColour, TKey::Own);
    } else if (View.Layers.Squares && best) {
        legend.Add(u"Součet čtverců reziduí: S = %1"_s.arg(SumText(bestSum, sep, View.Digits)), BestLine);
    }
    if (View.LeftOut)
        for (const QString& line : LeftOutText(*View.LeftOut, View.ThroughOrigin, View.Separator))
            legend.Add(line, LeftOutLegendColour());
    if (View.Layers.Repeats && !View.Faint.empty())
        legend.Add(u"opakovaná měření: %1 simulovaných přímek"_s.arg(View.Faint.size()), QColor(30, 60, 140));
    // Confidence has an alpha of 38, far too pale for letters, so its row is written in an opaque
    // and darker shade. Prediction is opaque already and is used as it is.
    if (View.Bands && !View.Layers.HideBest) {
        if (View.Layers.ConfidenceBand)
            legend.Add(u"pás spolehlivosti, spolehlivost %1"_s.arg(LevelText(View)),
                       Opaque(Confidence).darker(130), TKey::ConfidenceArea);
        if (View.Layers.PredictionBand)
            legend.Add(u"predikční pás (čárkovaně), spolehlivost %1"_s.arg(LevelText(View)), Prediction,
                       TKey::PredictionEdges);
    }
    AddPredictionRows(legend, View);
    AddModelNote(View, legend);
    return legend;
}

// Superscript digits and minus, which the chart's face lacks, drawn as small raised ones.
constexpr char16_t SuperscriptDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";

int SuperscriptValue(QChar C) {
    // The minus gives -1, a digit its value from 0 to 9, and any other character -2. Callers can
    // therefore ask for -1 or more to accept every part of an exponent.
    if (C == QChar(0x207B))
        return -1;
    for (int d = 0; d < 10; ++d)
        if (C == QChar(SuperscriptDigits[d]))
            return d;
    return -2;
}

// The label split into its plain part and its exponent, written in normal characters.
std::pair<QString, QString> SplitPower(const QString& Label) {
    // Walks back from the end while the characters are superscripts: "1,5·10¹²" splits into
    // "1,5·10" and "12". A label without an exponent comes back whole, with an empty second part.
    qsizetype at = Label.size();
    while (at > 0 && SuperscriptValue(Label[at - 1]) >= -1)
        --at;
    QString power;
    for (qsizetype i = at; i < Label.size(); ++i) {
        const int v = SuperscriptValue(Label[i]);
        power += v < 0 ? QChar(0x2212) : QChar(u'0' + v);
    }
    return {Label.left(at), power};
}

// Has to measure exactly what DrawLabel draws, with the same split and the same 0.7 of the size
// for the exponent; otherwise labels would stand off centre and the margins would not fit them.
double LabelAdvance(const QString& Label, double PixelSize) {
    const auto [plain, power] = SplitPower(Label);
    const double w = ChartFont(PixelSize).Metrics.horizontalAdvance(plain);
    return power.isEmpty() ? w : w + ChartFont(PixelSize * 0.7).Metrics.horizontalAdvance(power);
}

// At is the left end of the baseline, not a corner of the text. The exponent starts where the
// plain part ends, raised by 0.42 of the ascent, and the painter is left with the full-size font.
void DrawLabel(QPainter& Painter, QPointF At, const QString& Label, double PixelSize) {
    const auto [plain, power] = SplitPower(Label);
    const TChartFont& font = ChartFont(PixelSize);
    Painter.setFont(font.Font);
    Painter.drawText(At, plain);
    if (power.isEmpty())
        return;
    Painter.setFont(ChartFont(PixelSize * 0.7).Font);
    Painter.drawText(
        QPointF(At.x() + font.Metrics.horizontalAdvance(plain), At.y() - 0.42 * font.Metrics.ascent()),
        power);
    Painter.setFont(font.Font);
}

// Draws the grid first, then the zero axes and the frame over it, so that the grid lines of the
// first and last tick disappear under the frame. The labels go outside the plot, into the margins
// that ChartGeometry has reserved with the same offsets.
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

    // A zero axis is drawn only strictly inside the range; at either end it would coincide with
    // the frame.
    Painter.setPen(QPen(ZeroAxis, 1.6 * u));
    if (G.XAxis.Min < 0.0 && G.XAxis.Max > 0.0)
        Painter.drawLine(QLineF(G.PixelX(0.0), plot.top(), G.PixelX(0.0), plot.bottom()));
    if (G.YAxis.Min < 0.0 && G.YAxis.Max > 0.0)
        Painter.drawLine(QLineF(plot.left(), G.PixelY(0.0), plot.right(), G.PixelY(0.0)));

    Painter.setPen(QPen(Frame, 1.4 * u));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(plot);

    const double size = 13.0 * u;
    const QFontMetricsF& m = ChartFont(size).Metrics;
    Painter.setPen(Qt::black);
    for (double x : xs) {
        const QString text = QString::fromStdU16String(TickLabel(x, G.XAxis, View.Separator));
        const double w = LabelAdvance(text, size);
        DrawLabel(Painter, QPointF(G.PixelX(x) - w / 2.0, plot.bottom() + 5.0 * u + m.ascent()), text, size);
    }
    for (double y : ys) {
        const QString text = QString::fromStdU16String(TickLabel(y, G.YAxis, View.Separator));
        const double w = LabelAdvance(text, size);
        // The label ends 6 units left of the frame. Its baseline lies half of ascent minus descent
        // below the tick, which centres the letters on the grid line.
        DrawLabel(Painter,
                  QPointF(plot.left() - 6.0 * u - w, G.PixelY(y) + m.ascent() / 2.0 - m.descent() / 2.0),
                  text, size);
    }
    const TChartFont& titles = ChartFont(14.0 * u, true);
    Painter.setFont(titles.Font);
    const QFontMetricsF& t = titles.Metrics;
    Painter.drawText(QPointF(plot.center().x() - t.horizontalAdvance(View.TitleX) / 2.0,
                             plot.bottom() + 9.0 * u + m.height() + t.ascent()),
                     View.TitleX);
    Painter.save();
    // After the turn by -90 degrees text runs upwards, so it has to start half its width below the
    // middle of the plot to end up centred. The save and restore around it keep the turn away from
    // everything drawn later.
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
    // A painter without an engine counts as one for vectors, which leads callers to the plain
    // drawing calls.
    const QPaintEngine* engine = Painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

// The side is the deviation in pixels, so the shape is a true square on the picture although the
// two axes have different scales. For a point at pixel (100, 80) and the line at y = 120 the side
// is 40: the square spans x from 100 to 140 to the right, or from 60 to 100 to the left. The
// smaller y is the top, because pixels count downwards.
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
        // Reached for vectors, or when FillRectUnion reports that it did not paint. With the
        // winding rule an area covered twice stays filled; the odd-even rule would leave holes
        // where two squares overlap.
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
    // On pixels, up to 50 squares are still smoothed, which costs little; vector output is always
    // smoothed. The save and restore bring the caller's hint back for the layers that follow.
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
    // Both ends of each line share one x, which is what the batch for vertical lines relies on. It
    // is tried only on pixels and above 50 lines, and when it returns false the ordinary drawing
    // below takes over.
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
    // Two points are enough, since both axes are linear. The line is taken across the whole x axis
    // and may leave the plot at the top or bottom; there the clip set by PaintClassChart cuts it.
    const double x0 = G.XAxis.Min, x1 = G.XAxis.Max;
    Painter.setPen(QPen(Colour, Width * G.Unit, Qt::SolidLine, Qt::RoundCap));
    const QLineF line(G.PixelX(x0), G.PixelY(Slope * x0 + Intercept), G.PixelX(x1),
                      G.PixelY(Slope * x1 + Intercept));
    if (OnPixels(Painter))
        StrokeLongLine(Painter, line, G.Plot);
    else
        Painter.drawLine(line);
}

// Many lines at once: each the fainter the more there are, so that where they crowd the picture
// darkens as a density does.
void PaintFaintLines(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    if (!View.Layers.Repeats || View.Faint.empty())
        return;
    // 100 lines get an alpha of 40. With 10 lines the quotient of 400 is held to 120, and with
    // 1000 lines the 4 is raised to 12, so a single line stays visible. The test for an empty list
    // above also keeps this division from dividing by zero.
    const int alpha = std::clamp(static_cast<int>(4000 / View.Faint.size()), 12, 120);
    const double x1 = G.XAxis.Min, x2 = G.XAxis.Max;
    Painter.setPen(QPen(QColor(30, 60, 140, alpha), 1.2 * G.Unit));
    for (const TFaintLine& line : View.Faint)
        Painter.drawLine(QPointF(G.PixelX(x1), G.PixelY(line.Slope * x1 + line.Intercept)),
                         QPointF(G.PixelX(x2), G.PixelY(line.Slope * x2 + line.Intercept)));
}

// Samples the edges at 161 evenly spaced x values and joins them by straight pieces, because the
// edges of a band are curves. View.Bands is called once per sample and yields both bands together.
void PaintBands(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    if (!View.Bands || !View.HasFit)
        return;
    constexpr int Samples = 160;
    QPolygonF ciLo, ciHi, piLo, piHi;
    for (int i = 0; i <= Samples; ++i) {
        const double x = G.XAxis.Min + (G.XAxis.Max - G.XAxis.Min) * i / Samples;
        const TBandEdges e = View.Bands(x);
        const double px = G.PixelX(x);
        // Both edges are added together or not at all, so the lower and upper lists keep the same
        // length and order. A sample without finite limits is skipped, and its neighbours are
        // joined across it.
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
        // The upper edge from left to right, then the lower one back from right to left, makes one
        // closed outline. With both edges in the same direction the outline would cross itself.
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

// The prediction at its x: the prediction interval as a thin bar with caps, the confidence
// interval of the mean as a wide one over it, and ŷ as a diamond on the line.
void PaintPrediction(QPainter& Painter, const TPredictionMark& P, const TChartGeometry& G) {
    const double u = G.Unit;
    const double px = G.PixelX(P.X);
    if (std::isfinite(P.PiLo) && std::isfinite(P.PiHi)) {
        const double lo = G.PixelY(P.PiLo), hi = G.PixelY(P.PiHi);
        // Flat caps end the bar exactly at the limits of the interval; round or square ones would
        // reach half a pen's width beyond them.
        Painter.setPen(QPen(Prediction, 2.0 * u, Qt::SolidLine, Qt::FlatCap));
        Painter.drawLine(QLineF(px, lo, px, hi));
        Painter.drawLine(QLineF(px - 7.0 * u, lo, px + 7.0 * u, lo));
        Painter.drawLine(QLineF(px - 7.0 * u, hi, px + 7.0 * u, hi));
    }
    if (std::isfinite(P.CiLo) && std::isfinite(P.CiHi)) {
        const double lo = G.PixelY(P.CiLo), hi = G.PixelY(P.CiHi);
        Painter.setPen(QPen(Opaque(Confidence).darker(130), 1.2 * u));
        Painter.setBrush(QColor(220, 0, 0, 90));
        // The larger value has the smaller pixel y, so the top is the minimum of the two and the
        // height their absolute difference.
        Painter.drawRect(QRectF(px - 5.0 * u, std::min(lo, hi), 10.0 * u, std::fabs(lo - hi)));
    }
    const double py = G.PixelY(P.Y), r = 7.0 * u;
    // The white edge sets the diamond apart from the bars it is drawn over.
    Painter.setPen(QPen(Qt::white, 1.5 * u));
    Painter.setBrush(PredictionMarkColour);
    const QPointF diamond[] = {{px, py - r}, {px + r, py}, {px, py + r}, {px - r, py}};
    Painter.drawPolygon(diamond, 4);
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
        // The determinant is the factor by which areas grow, so its root is the factor for
        // lengths: a painter scaled by 2 has a determinant of 4 and gives 2. With r = 5 the stamp
        // then measures 2 · 5 · 2 + 4 = 24 pixels.
        const double scale = std::sqrt(std::fabs(t.determinant()));
        const int side = static_cast<int>(std::ceil(2.0 * r * scale + 4.0));
        QImage marker(side, side, QImage::Format_ARGB32_Premultiplied);
        marker.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is handed to StampImages.
            QPainter stamp(&marker);
            stamp.setRenderHint(QPainter::Antialiasing, true);
            stamp.setPen(QPen(MarkerEdge, 1.2 * G.Unit * scale));
            stamp.setBrush(MarkerFill);
            stamp.drawEllipse(QPointF(side / 2.0, side / 2.0), r * scale, r * scale);
        }
        std::vector<QPoint> at(View.X.size());
        for (std::size_t i = 0; i < View.X.size(); ++i) {
            // The stamp is already in device pixels, so the centres are mapped to them as well.
            // Rounding its corner to a whole pixel moves a marker by half a pixel at most in each
            // direction.
            const QPointF centre = t.map(QPointF(G.PixelX(View.X[i]), G.PixelY(View.Y[i])));
            at[i] = QPoint(static_cast<int>(std::round(centre.x() - side / 2.0)),
                           static_cast<int>(std::round(centre.y() - side / 2.0)));
        }
        stamped = StampImages(Painter, marker, at);
    }
    // Also the way for vectors and for 50 points or fewer, where each marker is drawn as a circle
    // of its own.
    if (!stamped)
        for (std::size_t i = 0; i < View.X.size(); ++i)
            Painter.drawEllipse(QPointF(G.PixelX(View.X[i]), G.PixelY(View.Y[i])), r, r);
    // A Current that is negative or past the last point means no ring. The sign is tested before
    // the cast, which would turn -1 into a huge index. The ring comes after all the markers, so no
    // neighbour covers it.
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
    // The handles measure 14 units on the picture whatever the axes show, so they stay equally
    // easy to grab on a narrow and a wide range.
    for (QPointF h : {View.Own.First, View.Own.Second}) {
        const QPointF at(G.PixelX(h.x()), G.PixelY(h.y()));
        Painter.drawRect(QRectF(at.x() - r, at.y() - r, 2.0 * r, 2.0 * r));
    }
}

// A row's sample: a stroke of its line as the plot draws it, a patch of its band, the diamond of
// the prediction.
void PaintKey(QPainter& Painter, TKey Key, const QRectF& Room, double U) {
    const double y = Room.center().y();
    const QLineF stroke(Room.left(), y, Room.right(), y);
    // The diamond or patch of an earlier row may have left its brush behind, so it is cleared
    // before each sample.
    Painter.setBrush(Qt::NoBrush);
    switch (Key) {
    case TKey::None:
        return;
    case TKey::Best:
        Painter.setPen(QPen(BestLine, 3.0 * U, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(stroke);
        return;
    case TKey::Own:
        Painter.setPen(QPen(OwnColour, 2.5 * U, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(stroke);
        return;
    case TKey::ConfidenceArea:
        Painter.setPen(QPen(Confidence.darker(150), 1.0 * U));
        Painter.setBrush(Confidence);
        Painter.drawRect(QRectF(Room.left(), y - 5.0 * U, Room.width(), 10.0 * U));
        return;
    case TKey::PredictionEdges:
        Painter.setPen(QPen(Prediction, 1.8 * U, Qt::DashLine));
        Painter.drawLine(stroke);
        return;
    case TKey::PredictedPoint: {
        const double r = 6.0 * U, x = Room.center().x();
        Painter.setPen(QPen(Qt::white, 1.5 * U));
        Painter.setBrush(PredictionMarkColour);
        const QPointF diamond[] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
        Painter.drawPolygon(diamond, 4);
        return;
    }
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
    const double key = 26.0 * u; // room for a row's sample of its line
    // The box is as wide as the longest row plus the room for the samples, with 8 units of padding
    // at the sides and 6 above and below.
    double width = 0.0;
    for (const QString& line : legend.Lines)
        width = std::max(width, m.horizontalAdvance(line));
    width += key;
    const QSizeF box(width + 16.0 * u, m.height() * static_cast<double>(legend.Lines.size()) + 12.0 * u);
    const QRectF inner = G.Plot.adjusted(8.0 * u, 8.0 * u, -8.0 * u, -8.0 * u);
    // Clockwise from the top left. The search for the smallest count takes the first of equals, so
    // a tie goes to the earlier corner, and a chart without points gets its legend at the top
    // left.
    const std::array<QRectF, 4> corners = {
        QRectF(inner.topLeft(), box), QRectF(QPointF(inner.right() - box.width(), inner.top()), box),
        QRectF(QPointF(inner.right() - box.width(), inner.bottom() - box.height()), box),
        QRectF(QPointF(inner.left(), inner.bottom() - box.height()), box)};
    // The corners with a margin, their edges taken once as QRectF::contains takes them.
    std::array<std::array<double, 4>, 4> bounds{};
    // The 6 units of margin also count a point just beside the box, whose marker would otherwise
    // reach under the legend.
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const QRectF r = corners[c].adjusted(-6.0 * u, -6.0 * u, 6.0 * u, 6.0 * u);
        bounds[c] = {r.left(), r.right(), r.top(), r.bottom()};
    }
    std::array<std::size_t, 4> counts{};
    // Goes through the points once and tests each against all corners. In a small plot the corners
    // can overlap, and a point then counts for every one that holds it.
    for (std::size_t i = 0; i < View.X.size(); ++i) {
        const double x = G.PixelX(View.X[i]), y = G.PixelY(View.Y[i]);
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const auto& [left, right, top, bottom] = bounds[c];
            counts[c] += x >= left && x <= right && y >= top && y <= bottom ? 1U : 0U;
        }
    }
    // The prediction weighs more than all the points: the legend never hides it where a corner is free.
    if (ShowsPrediction(View)) {
        const double x = G.PixelX(View.Prediction->X), y = G.PixelY(View.Prediction->Y);
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const auto& [left, right, top, bottom] = bounds[c];
            // With 30 points a corner that holds the prediction gets 31 more, above the 30 that
            // points alone can reach. Such a corner wins only if all four hold the prediction.
            counts[c] += x >= left && x <= right && y >= top && y <= bottom ? View.X.size() + 1 : 0U;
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
        const auto k = static_cast<std::size_t>(i);
        const double top = at.top() + 6.0 * u + m.height() * static_cast<double>(i);
        // The sample is 20 units wide in a column of 26, which leaves a gap of 6 before the text.
        PaintKey(Painter, legend.Keys[k], QRectF(at.left() + 8.0 * u, top, key - 6.0 * u, m.height()), u);
        Painter.setPen(legend.Colours[k]);
        Painter.drawText(QPointF(at.left() + 8.0 * u + key, top + m.ascent()), legend.Lines[i]);
    }
    return at;
}

} // namespace

// Handles one above the other have no finite slope; 0 is returned instead, so the line becomes a
// level one through First and no infinity reaches the pixels or the sums.
double TOwnLine::Slope() const {
    const double dx = Second.x() - First.x();
    return dx == 0.0 ? 0.0 : (Second.y() - First.y()) / dx;
}

// Solved from First, so the line passes through that handle: (2, 3) and (4, 7) have the slope 2
// and the intercept 3 - 2 · 2 = -1.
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
    // Half the way is added twice, so no step leaves the range of a double. In the middle of an
    // axis from -1e308 to 1e308 half is 5e307, and -1e308 + 5e307 + 5e307 gives 0.
    const double half = Share * (Axis.Max / 2.0 - Axis.Min / 2.0);
    return Axis.Min + half + half;
}

} // namespace

double TChartGeometry::PixelX(double X) const {
    return Plot.left() + ShareOf(X, XAxis) * Plot.width();
}

double TChartGeometry::PixelY(double Y) const {
    // Pixels count downwards and values upwards, hence the distance is taken off the bottom edge.
    return Plot.bottom() - ShareOf(Y, YAxis) * Plot.height();
}

// The inverse of PixelX. Nothing is clamped: a pixel left of the plot gives a value below the
// axis's Min, so a caller that needs a value on the axis has to limit it. The plot must have a
// width, which ChartGeometry ensures.
double TChartGeometry::ValueX(double Px) const {
    return ValueAt((Px - Plot.left()) / Plot.width(), XAxis);
}

double TChartGeometry::ValueY(double Py) const {
    return ValueAt((Plot.bottom() - Py) / Plot.height(), YAxis);
}

// Solves a circle: the ticks depend on the size of the plot, the plot on the margins, and the
// margins on the labels of the ticks. A guessed size starts it, the y axis is settled first
// because its labels set the width left for x, and the x axis is then thinned until its labels
// fit.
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
    auto [xLo, xHi] = RangeOf(View.X);
    auto [yLo, yHi] = RangeOf(View.Y);
    // A prediction beyond the items widens the axes, so that its point and bars are seen.
    if (ShowsPrediction(View)) {
        const TPredictionMark& p = *View.Prediction;
        xLo = std::min(xLo, p.X);
        xHi = std::max(xHi, p.X);
        // The limits of the confidence interval need no look of their own: for the same level, the
        // interval of a mean lies within that of a single new measurement.
        for (double y : {p.Y, p.PiLo, p.PiHi})
            if (std::isfinite(y)) {
                yLo = std::min(yLo, y);
                yHi = std::max(yHi, y);
            }
    }
    // At 600 × 400 the guessed width is 510, which gives 510 / 90 = 5 ticks; the guessed height of
    // 330 gives 330 / 55 = 6.
    int xTicks = static_cast<int>(guessW / (90.0 * u));
    // A fixed axis takes precedence over the range of the data, even where points or the
    // prediction then fall outside it.
    g.XAxis = View.FixedX ? *View.FixedX : NiceScale(xLo, xHi, xTicks);
    g.YAxis = View.FixedY ? *View.FixedY : NiceScale(yLo, yHi, static_cast<int>(guessH / (55.0 * u)));
    double labelWidth = 0.0;
    for (double y : TickValues(g.YAxis))
        labelWidth = std::max(
            labelWidth,
            LabelAdvance(QString::fromStdU16String(TickLabel(y, g.YAxis, View.Separator)), 13.0 * u));
    const auto labelOf = [&](double X) {
        return LabelAdvance(QString::fromStdU16String(TickLabel(X, g.XAxis, View.Separator)), 13.0 * u);
    };
    std::vector<double> xs = TickValues(g.XAxis);
    // Labels wider than the room between their ticks (many digits, an exponent) ask for fewer.
    const double plotWidth = Size.width() - (26.0 * u + titles.height() + labelWidth) - 24.0 * u;
    // Each round asks for one tick fewer, so the loop ends at the latest at 2. A fixed axis leaves
    // it in the first round, however crowded its labels are.
    for (;;) {
        double widest = 0.0;
        for (double x : xs)
            widest = std::max(widest, labelOf(x));
        // The share of a single step times the width of the plot is the distance of two ticks in
        // pixels; the widest label and a gap of 12 units have to fit into it.
        const double room = plotWidth * (ShareOf(g.XAxis.Min + g.XAxis.Step, g.XAxis));
        if (View.FixedX || xTicks <= 2 || xs.size() <= 2 || widest + 12.0 * u <= room)
            break;
        // Starts again from the range of the data, not from the previous axis, which NiceScale has
        // already widened by a margin.
        g.XAxis = NiceScale(xLo, xHi, --xTicks);
        xs = TickValues(g.XAxis);
    }
    // The first and last x labels stand centred under the ends of the axis: a long one (many digits,
    // an exponent) gets the room it needs beside the plot, not cut at the picture's edge.
    const auto halfLabel = [&](double X) { return labelOf(X) / 2.0 + 4.0 * u; };
    const double firstHalf = xs.empty() ? 0.0 : halfLabel(xs.front());
    const double lastHalf = xs.empty() ? 0.0 : halfLabel(xs.back());
    // These sums follow the offsets in PaintAxes: 6 units before the y title and 6 between its
    // labels and the frame; below the plot 5 above the tick labels and 4 between them and the
    // title. A change there needs the same change here, or text runs off the picture.
    const double left = std::max(6.0 * u + titles.height() + 8.0 * u + labelWidth + 6.0 * u, firstHalf);
    const double bottom = 5.0 * u + labels.height() + 4.0 * u + titles.height() + 8.0 * u;
    const double right = std::max(24.0 * u, lastHalf), top = 16.0 * u;
    // A picture smaller than its margins still gets a plot of 10 × 10, so that the way from pixels
    // back to values does not divide by zero.
    g.Plot = QRectF(left, top, std::max(10.0, Size.width() - left - right),
                    std::max(10.0, Size.height() - top - bottom));
    return g;
}

// The order of the calls is the order of the layers: areas first, then deviations and lines, then
// the points and handles that must stay visible over them. The painter is given back in the state
// in which it came.
void PaintClassChart(QPainter& Painter, const TChartView& View, QSizeF Size) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.fillRect(QRectF(QPointF(0.0, 0.0), Size), Qt::white);
    const TChartGeometry g = ChartGeometry(View, Size);
    PaintAxes(Painter, View, g);

    Painter.save();
    // Lines and squares can reach far beyond the axes; the clip keeps them off the labels. The
    // inner restore lifts it again before the legend, which may be wider than the plot.
    Painter.setClipRect(g.Plot);
    const bool fit = View.HasFit && !View.X.empty() && !View.Layers.HideBest;
    const double a = View.Fit.Slope, b = View.ThroughOrigin ? 0.0 : View.Fit.Intercept;
    if (fit)
        PaintBands(Painter, View, g);
    PaintFaintLines(Painter, View, g);
    if (fit && View.Layers.Squares)
        PaintSquares(Painter, View, g, a, b, true, BestSquare, BestSquareEdge);
    if (View.Layers.OwnLine && View.Layers.Squares)
        PaintSquares(Painter, View, g, View.Own.Slope(), View.Own.Intercept(), false, OwnSquare,
                     OwnSquareEdge);
    // Squares bring their deviations along even when residuals are off, because each deviation is
    // a side of its square.
    if (View.Layers.OwnLine && (View.Layers.Residuals || View.Layers.Squares))
        PaintDeviations(Painter, View, g, View.Own.Slope(), View.Own.Intercept(), OwnColour);
    if (fit && (View.Layers.Residuals || View.Layers.Squares))
        PaintDeviations(Painter, View, g, a, b, Deviation);
    if (View.Layers.OwnLine)
        PaintLine(Painter, g, View.Own.Slope(), View.Own.Intercept(), OwnColour, 2.5);
    if (fit)
        PaintLeftOut(Painter, View, g);
    // A model with a curve has it drawn in place of the straight line, in the same colour and
    // width.
    if (fit && View.Model && View.Model->Curve)
        PaintCurve(Painter, *View.Model, g, BestLine, 3.0);
    else if (fit)
        PaintLine(Painter, g, a, b, BestLine, 3.0);
    if (ShowsPrediction(View))
        PaintPrediction(Painter, *View.Prediction, g);
    PaintMarkers(Painter, View, g);
    PaintInfluential(Painter, View, g);
    if (View.Layers.OwnLine)
        PaintHandles(Painter, View, g);
    Painter.restore();

    const QRectF legend = PaintLegend(Painter, View, g);
    PaintInfluenceLabels(Painter, View, g, legend);
    Painter.restore();
}

// The sign of the intercept becomes the operator between the terms: 2 and -3 give "y = 2·x − 3"
// rather than "+ −3". A negative zero has its sign bit set, so the comparison with zero sends it
// to the plus branch.
QString EquationText(double Slope, double Intercept, bool ThroughOrigin, char16_t Separator, int Digits) {
    QString text = u"y = "_s + ShownInChart(Slope, Separator, Digits) + u"·x"_s;
    if (ThroughOrigin)
        return text;
    if (std::signbit(Intercept) && Intercept != 0.0)
        return text + u" − "_s + ShownInChart(-Intercept, Separator, Digits);
    return text + u" + "_s + ShownInChart(Intercept, Separator, Digits);
}

QString SumText(double S, char16_t Separator, int Digits) {
    if (!std::isfinite(S))
        return u"∞"_s;
    // Whole numbers below a million keep every digit, whatever the digits: 1235 at three of them
    // reads 1235, not 1,24E3.
    const int whole = S == 0.0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(S)))) + 1;
    // For 1234.6 the logarithm is about 3.09, so whole is 4 and wins over three digits. For 0.05
    // whole is -1 and Digits applies. Zero is set apart above because its logarithm is not finite.
    return ShownInChart(S, Separator, std::fabs(S) >= 1e6 ? Digits : std::max(Digits, whole));
}

QString ChartFontFamily() {
    // Runs once, at the first call, and the family is kept from then on. If the regular face
    // cannot be loaded, the id is negative and the application's own font takes its place.
    static const QString family = [] {
        const QString folder = ChartFontFolder();
        const int id = QFontDatabase::addApplicationFont(folder + u"/LiberationSans-Regular.ttf"_s);
        // Registered so that setBold finds a real bold face in the family instead of an
        // artificially thickened one. Its id is not needed, as the name comes from the regular
        // face.
        QFontDatabase::addApplicationFont(folder + u"/LiberationSans-Bold.ttf"_s);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return names.isEmpty() ? QGuiApplication::font().family() : names.front();
    }();
    return family;
}

QFont ChartFace(double PixelSize, bool Bold) {
    return ChartFont(PixelSize, Bold).Font;
}

// A level line at the mean of y, or in the middle of the y axis when there are no points. The
// handles stand at 20 and 80 percent of the x axis, at 2 and 8 on an axis from 0 to 10, well away
// from both ends.
TOwnLine DefaultOwnLine(const TChartView& View, const TChartGeometry& Geometry) {
    long double sum = 0.0L;
    for (double y : View.Y)
        sum += y;
    const double level = View.Y.empty() ? (Geometry.YAxis.Min + Geometry.YAxis.Max) / 2.0
                                        : static_cast<double>(sum / static_cast<long double>(View.Y.size()));
    const double span = Geometry.XAxis.Max - Geometry.XAxis.Min;
    return {QPointF(Geometry.XAxis.Min + 0.2 * span, level), QPointF(Geometry.XAxis.Min + 0.8 * span, level)};
}

bool HandlesInside(const TOwnLine& Own, const TChartGeometry& Geometry, bool ThroughOrigin) {
    const auto inside = [&](QPointF P) {
        return P.x() >= Geometry.XAxis.Min && P.x() <= Geometry.XAxis.Max && P.y() >= Geometry.YAxis.Min &&
               P.y() <= Geometry.YAxis.Max;
    };
    // Through the origin only Second has to lie inside; First is exempt wherever it is. A handle
    // exactly on the edge counts as inside.
    return (ThroughOrigin || inside(Own.First)) && inside(Own.Second);
}

// Slides the handles along their own line to 20 and 80 percent of the x axis, which leaves the
// line as it was while both places lie on the y axis. Otherwise the clamp bends it: y = 10·x on
// axes 0 to 10 and 0 to 50 gets the handles (2, 20) and (8, 50), and so the slope 5. Through the
// origin First is returned unchanged.
TOwnLine HandlesKeptInside(const TOwnLine& Own, const TChartGeometry& Geometry, bool ThroughOrigin) {
    const double a = Own.Slope(), b = ThroughOrigin ? 0.0 : Own.Intercept();
    const TAxisScale &x = Geometry.XAxis, &y = Geometry.YAxis;
    const auto at = [&](double Share) {
        const double px = x.Min + Share * (x.Max - x.Min);
        return QPointF(px, std::clamp(a * px + b, y.Min, y.Max));
    };
    return {ThroughOrigin ? Own.First : at(0.2), at(0.8)};
}

// Puts the view into one sentence: the count of the points, the equation and R² if there is a fit,
// the layers that are on, and the prediction. The equation is left out when the best line is
// hidden, while R² stays.
QString ChartDescription(const TChartView& View) {
    const std::size_t n = View.X.size();
    QString text = u"Graf regrese: %1 %2"_s.arg(QString::fromStdU16String(FormatCount(n)),
                                                CzechForm(n, u"položka"_s, u"položky"_s, u"položek"_s));
    if (View.HasFit && n > 0) {
        if (!View.Layers.HideBest)
            text += u", "_s + EquationText(View.Fit.Slope, View.Fit.Intercept, View.ThroughOrigin,
                                           View.Separator, View.Digits);
        text += u", R² = "_s + ShownInChart(View.Fit.RSquared, View.Separator, View.Digits);
    }
    QStringList on;
    // All names are built before any is chosen, the own line's equation too, even with that layer
    // off. This works for any handles, since Slope has a value for coinciding ones as well.
    const std::pair<bool, QString> layers[] = {
        {View.Layers.Residuals, u"rezidua"_s},
        {View.Layers.Squares, u"čtverce reziduí"_s},
        {View.Layers.ConfidenceBand, u"pás spolehlivosti"_s},
        {View.Layers.PredictionBand, u"predikční pás"_s},
        {View.Layers.OwnLine, u"vlastní přímka "_s + EquationText(View.Own.Slope(), View.Own.Intercept(),
                                                                  false, View.Separator, View.Digits)},
        {View.Layers.HideBest, u"nejlepší přímka skryta"_s},
    };
    for (const auto& [shown, name] : layers)
        if (shown)
            on << name;
    text += on.isEmpty() ? u"; vrstvy vypnuty"_s : u"; zapnuto: "_s + on.join(u", "_s);
    // Takes the rows from the function that fills the legend, so the wording, the numbers and the
    // warning about extrapolation agree with the picture.
    if (ShowsPrediction(View)) {
        const TLegend rows = [&] {
            TLegend l;
            AddPredictionRows(l, View);
            return l;
        }();
        text += u"; "_s + rows.Lines.join(u"; "_s);
    }
    return text + u"."_s;
}
