/*
 * Marks the items listed in View.Influential and the one item in View.LeftOut, and builds the
 * texts that go with them. Positions come from the geometry's PixelX and PixelY, and sizes are
 * multiples of G.Unit, so the marks grow with the picture. Rings and labels need Layers.Influence,
 * while the strike and the dashed line depend on LeftOut alone. Numbers pass through ShortNumber,
 * which gives the texts one style of sign and separator.
 */
#include "classchart/InfluenceLayer.h"

#include "classchart/ParabolaChart.h"
#include "classchart/PixelBatch.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QColor RingColour(130, 0, 200);
const QColor LabelColour(90, 0, 150);
const QColor LeftOutColour(125, 65, 0);
const QColor StrikeColour(120, 120, 120);
constexpr double RingRadius = 9.0;

// A painter without an engine counts as not raster, which sends PaintRings down the ellipse path.
bool OnRaster(QPainter& Painter) {
    const QPaintEngine* engine = Painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

// The rings: on pixels one ring drawn at the device's resolution and stamped, as the markers are.
void PaintRings(QPainter& Painter, const TChartView& View, const TChartGeometry& G, double Radius) {
    // Pen and brush are changed here without being restored; PaintInfluential saves the painter
    // around the call. Each Index must be valid in X and Y, because it is used unchecked.
    const QPen pen(RingColour, 2.5 * G.Unit);
    // Stamping pays only for many rings, here from 51 on. Other engines, such as those for SVG or
    // PDF, keep real ellipses that stay sharp at any zoom.
    if (OnRaster(Painter) && View.Influential.size() > 50) {
        const QTransform& t = Painter.deviceTransform();
        // The root of the determinant is the length scale of the transform: doubling both axes
        // gives 4, hence 2.
        const double scale = std::sqrt(std::fabs(t.determinant()));
        // Room for the diameter, the pen and a margin: radius 9, Unit 1 and scale 1 give 18 + 3 +
        // 4 = 25 pixels.
        const int side = static_cast<int>(std::ceil(2.0 * Radius * scale + 3.0 * G.Unit * scale + 4.0));
        QImage ring(side, side, QImage::Format_ARGB32_Premultiplied);
        ring.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is used for stamping.
            QPainter stamp(&ring);
            stamp.setRenderHint(QPainter::Antialiasing, true);
            stamp.setPen(QPen(RingColour, pen.widthF() * scale));
            stamp.setBrush(Qt::NoBrush);
            stamp.drawEllipse(QPointF(side / 2.0, side / 2.0), Radius * scale, Radius * scale);
        }
        std::vector<QPoint> at;
        at.reserve(View.Influential.size());
        for (const TInfluentialItem& item : View.Influential) {
            // The image is already in device pixels, so the centres are mapped to device
            // coordinates too.
            const QPointF c = t.map(QPointF(G.PixelX(View.X[item.Index]), G.PixelY(View.Y[item.Index])));
            // Top left corner of the stamp, rounded to whole pixels; a ring may sit up to half a
            // pixel off its exact centre in each direction.
            at.emplace_back(static_cast<int>(std::round(c.x() - side / 2.0)),
                            static_cast<int>(std::round(c.y() - side / 2.0)));
        }
        // When stamping reports false, the rings are drawn one by one below.
        if (StampImages(Painter, ring, at))
            return;
    }
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    for (const TInfluentialItem& item : View.Influential)
        Painter.drawEllipse(QPointF(G.PixelX(View.X[item.Index]), G.PixelY(View.Y[item.Index])), Radius,
                            Radius);
}

// The strongest first: by D, then by |r|.
std::vector<const TInfluentialItem*> Strongest(const TChartView& View) {
    // The pointers refer into View.Influential, so they hold only as long as that vector is
    // unchanged.
    std::vector<const TInfluentialItem*> items;
    items.reserve(View.Influential.size());
    for (const TInfluentialItem& item : View.Influential)
        items.push_back(&item);
    const auto stronger = [](const TInfluentialItem* A, const TInfluentialItem* B) {
        // NaN would break the ordering that the sort requires; as -1 it ranks behind every real
        // distance, which is never negative.
        const double da = std::isnan(A->D) ? -1.0 : A->D, db = std::isnan(B->D) ? -1.0 : B->D;
        if (da != db)
            return da > db;
        return std::fabs(A->R) > std::fabs(B->R);
    };
    // Only the leading part is sorted: of 200 items the first 12 are put in order and the rest are
    // dropped.
    const std::size_t shown = std::min(items.size(), MaxInfluenceLabels);
    std::partial_sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown), items.end(),
                      stronger);
    items.resize(shown);
    return items;
}

// Over its marker, so that the item left out reads as struck through.
void PaintLeftOutItem(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    // The index is checked because LeftOut is stored apart from the items and must still point at
    // one of them.
    if (!View.LeftOut || View.LeftOut->Index >= View.X.size())
        return;
    const QPointF c(G.PixelX(View.X[View.LeftOut->Index]), G.PixelY(View.Y[View.LeftOut->Index]));
    const double r = 9.0 * G.Unit;
    Painter.save();
    Painter.setPen(QPen(StrikeColour, 2.5 * G.Unit, Qt::SolidLine, Qt::RoundCap));
    Painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    Painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    Painter.restore();
}

} // namespace

// D and r with two decimals: a class reads them as "about 1.4", "about 3".
QString InfluenceLabel(const TInfluentialItem& Item, char16_t Separator) {
    QStringList parts;
    // An item marked for both reasons gets both parts, joined by a comma; one with neither flag
    // gives an empty text.
    if (Item.Cook)
        parts << u"D = "_s + ShortNumber(Item.D, Separator, 'f', 2);
    if (Item.Residual)
        parts << u"r = "_s + ShortNumber(Item.R, Separator, 'f', 2);
    return parts.join(u", "_s);
}

// Index counts from 0 and the text from 1, so index 2 reads "Bod 3". The threshold is worked out
// from N: 10 items give 4/10, written "0,40" with a comma as separator.
QString InfluenceHint(const TInfluentialItem& Item, std::size_t N, char16_t Separator) {
    QString text = u"Bod %1:"_s.arg(Item.Index + 1);
    if (Item.Cook)
        text += u"\n• Cookova vzdálenost D = %1 > 4/n = %2: bez něj by přímka vyšla znatelně jinak."_s.arg(
            ShortNumber(Item.D, Separator, 'f', 2),
            ShortNumber(4.0 / static_cast<double>(N), Separator, 'f', 2));
    if (Item.Residual)
        text += u"\n• Standardizované reziduum r = %1: leží od přímky dál než dvě směrodatné odchylky."_s.arg(
            ShortNumber(Item.R, Separator, 'f', 2));
    return text;
}

QColor LeftOutLegendColour() {
    return LeftOutColour;
}

// Gives two lines for a usable line and a single one when Ok is false, so a caller must not count
// on two.
QStringList LeftOutText(const TLeftOutLine& Line, bool ThroughOrigin, char16_t Separator) {
    const QString head = u"bez bodu %1 (čárkovaně):"_s.arg(Line.Index + 1);
    if (!Line.Ok)
        return {head + u" přímku nelze určit"_s};
    QString equation = u"y = "_s + ShortNumber(Line.A, Separator, 'g', 6) + u"·x"_s;
    // The sign is written as an operator and the number as its absolute value: B = -3 gives " − 3"
    // and not "+ −3". Negative zero is written with a plus.
    if (!ThroughOrigin)
        equation += (std::signbit(Line.B) && Line.B != 0.0 ? u" − "_s : u" + "_s) +
                    ShortNumber(std::fabs(Line.B), Separator, 'g', 6);
    return {head, equation + u", R² = "_s + ShortNumber(Line.RSquared, Separator, 'g', 6)};
}

// The strike comes before the layer test, so it appears even with the influence layer off.
void PaintInfluential(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    PaintLeftOutItem(Painter, View, G);
    if (!View.Layers.Influence || View.Influential.empty())
        return;
    Painter.save();
    PaintRings(Painter, View, G, RingRadius * G.Unit);
    Painter.restore();
}

void PaintInfluenceLabels(QPainter& Painter, const TChartView& View, const TChartGeometry& G,
                          const QRectF& Legend) {
    if (!View.Layers.Influence || View.Influential.empty())
        return;
    Painter.save();
    // A label's near corner lies 0.8 radius off in x and y, which is 7.2·√2 ≈ 10.2 units from the
    // centre and so beyond the ring's radius of 9.
    const double radius = RingRadius * G.Unit, off = 0.8 * radius;
    const QFont font = ChartFace(13.0 * G.Unit, true);
    const QFontMetricsF m(font);
    Painter.setFont(font);
    for (const TInfluentialItem* item : Strongest(View)) {
        const QString label = InfluenceLabel(*item, View.Separator);
        const QPointF c(G.PixelX(View.X[item->Index]), G.PixelY(View.Y[item->Index]));
        // With axes kept fixed, an item can lie outside the plot; it then gets no label.
        if (!G.Plot.contains(c))
            continue;
        // The padding is 3 units at either side and 1 above and below; the text position further
        // down uses the same amounts, so change them together.
        const QSizeF size(m.horizontalAdvance(label) + 6.0 * G.Unit, m.height() + 2.0 * G.Unit);
        // Below right, below left, then right below or above the ring pushed inside the plot,
        // then above right, above left: the first that fits.
        const double centred =
            std::clamp(c.x() - size.width() / 2.0, G.Plot.left(), G.Plot.right() - size.width());
        const double below = c.y() + radius + 2.0 * G.Unit,
                     above = c.y() - radius - 2.0 * G.Unit - size.height();
        const QRectF places[] = {QRectF(c + QPointF(off, off), size),
                                 QRectF(c + QPointF(-off - size.width(), off), size),
                                 QRectF(QPointF(centred, below), size),
                                 QRectF(QPointF(centred, above), size),
                                 QRectF(c + QPointF(off, -off - size.height()), size),
                                 QRectF(c + QPointF(-off - size.width(), -off - size.height()), size)};
        // Stays null when no place fits, and the label is then left out.
        const QRectF* box = nullptr;
        for (const QRectF& place : places)
            if (G.Plot.contains(place) && !place.intersects(Legend)) {
                box = &place;
                break;
            }
        if (!box)
            continue;
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QColor(255, 255, 255, 215));
        Painter.drawRoundedRect(*box, 3.0 * G.Unit, 3.0 * G.Unit);
        Painter.setPen(LabelColour);
        // At its baseline: the aligned form lays the text out anew each time, several times dearer.
        Painter.drawText(QPointF(box->left() + 3.0 * G.Unit, box->top() + G.Unit + m.ascent()), label);
    }
    Painter.restore();
}

void PaintLeftOut(QPainter& Painter, const TChartView& View, const TChartGeometry& G) {
    if (!View.LeftOut || View.LeftOut->Index >= View.X.size() || !View.LeftOut->Ok)
        return;
    const TLeftOutLine& line = *View.LeftOut;
    Painter.save();
    // Dash lengths count in pen widths: 6 and 4 at width 2.5 give 15 units drawn and 10 blank.
    QPen pen(LeftOutColour, 2.5 * G.Unit, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({6.0, 4.0});
    Painter.setPen(pen);
    // Through the origin B is ignored, as LeftOutText does, so line and legend agree.
    const double b = View.ThroughOrigin ? 0.0 : line.B;
    const double x0 = G.XAxis.Min, x1 = G.XAxis.Max;
    Painter.drawLine(
        QLineF(G.PixelX(x0), G.PixelY(line.A * x0 + b), G.PixelX(x1), G.PixelY(line.A * x1 + b)));
    Painter.restore();
}
