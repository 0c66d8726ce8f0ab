#include "classchart/PixelBatch.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Beyond this, in device pixels, Qt clips a path before it rasterises it (QT_RASTER_COORD_LIMIT).
constexpr double CoordinateLimit = 32767.0;

// The image QPainter paints into, when its raster engine paints into one whose pixels blend as
// the functions below assume: premultiplied, or opaque, 32 bits.
const QImage* RasterImage(QPainter& Painter) {
    QPaintEngine* engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto* image = static_cast<const QImage*>(engine->paintDevice());
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return nullptr;
    if (Painter.opacity() != 1.0 || Painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

// Logical to device coordinates by a positive scale and a shift: what the rasteriser's rules
// below are worked out for.
bool Upright(const QTransform& M) {
    return M.type() <= QTransform::TxScale && M.m11() > 0.0 && M.m22() > 0.0;
}

// While it lives, the painter draws in device pixels. resetTransform alone keeps the device pixel
// ratio and a widget's place in its window; the inverse of what remains undoes them.
class TDevicePixels {
public:
    explicit TDevicePixels(QPainter& Painter) : P(Painter) {
        P.save();
        P.resetTransform();
        P.setWorldTransform(P.deviceTransform().inverted());
        P.setRenderHint(QPainter::Antialiasing, false);
        Exact = P.deviceTransform().type() == QTransform::TxNone;
    }
    ~TDevicePixels() { P.restore(); }
    TDevicePixels(const TDevicePixels&) = delete;
    TDevicePixels& operator=(const TDevicePixels&) = delete;
    bool Exact;

private:
    QPainter& P;
};

// Rectangles of device pixels filled with Brush, in order, as fillRect fills them.
bool FillDeviceRects(QPainter& Painter, const std::vector<QRect>& Rects, const QBrush& Brush) {
    const TDevicePixels device(Painter);
    if (!device.Exact)
        return false;
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Brush);
    Painter.drawRects(Rects.data(), static_cast<int>(Rects.size()));
    return true;
}

// A rectangle of device pixels: columns [Left, Right), rows [Top, Bottom).
struct TPixels {
    int Left, Right, Top, Bottom;
};

int Fixed26Dot6(double Value) {
    return qRound(Value * 64.0);
}

// The union of the rectangles as rectangles, each pixel in exactly one: the pixels set in a
// bitmap, read back row by row as runs, and a rectangle grown while the next row has the same run.
std::vector<QRect> UnionRects(std::span<const TPixels> Pieces) {
    std::vector<QRect> out;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    for (const TPixels& p : Pieces)
        if (p.Left < p.Right && p.Top < p.Bottom) {
            left = any ? std::min(left, p.Left) : p.Left;
            right = any ? std::max(right, p.Right) : p.Right;
            top = any ? std::min(top, p.Top) : p.Top;
            bottom = any ? std::max(bottom, p.Bottom) : p.Bottom;
            any = true;
        }
    if (!any)
        return out;
    const int width = right - left, words = (width + 63) / 64, rows = bottom - top;
    std::vector<std::uint64_t> bits(static_cast<std::size_t>(words) * static_cast<std::size_t>(rows), 0);
    for (const TPixels& p : Pieces) {
        if (!(p.Left < p.Right && p.Top < p.Bottom))
            continue;
        const int from = p.Left - left, to = p.Right - left - 1; // inclusive
        const int first = from / 64, last = to / 64;
        const std::uint64_t head = ~std::uint64_t{0} << (from % 64),
                            tail = ~std::uint64_t{0} >> (63 - to % 64);
        std::uint64_t* row = bits.data() + static_cast<std::size_t>((p.Top - top) * words);
        if (first == last) {
            const std::uint64_t both = head & tail;
            for (int y = p.Top; y < p.Bottom; ++y, row += words)
                row[first] |= both;
            continue;
        }
        for (int y = p.Top; y < p.Bottom; ++y, row += words) {
            row[first] |= head;
            std::fill(row + first + 1, row + last, ~std::uint64_t{0});
            row[last] |= tail;
        }
    }
    // The first column from From on whose bit is Set, or the width.
    auto next = [width, words](const std::uint64_t* Row, int From, bool Set) {
        int w = From / 64;
        if (w >= words)
            return width;
        std::uint64_t v = (Set ? Row[w] : ~Row[w]) & (~std::uint64_t{0} << (From % 64));
        while (v == 0) {
            if (++w >= words)
                return width;
            v = Set ? Row[w] : ~Row[w];
        }
        return std::min(width, w * 64 + std::countr_zero(v));
    };
    struct TOpen {
        int From, To, Top;
    };
    std::vector<TOpen> open, grown;
    for (int y = 0; y <= rows; ++y) {
        grown.clear();
        std::size_t o = 0;
        auto close = [&](const TOpen& Run) {
            out.emplace_back(left + Run.From, top + Run.Top, Run.To - Run.From, y - Run.Top);
        };
        if (y < rows) {
            const std::uint64_t* row = bits.data() + static_cast<std::size_t>(y * words);
            for (int from = next(row, 0, true); from < width;) {
                const int to = next(row, from, false);
                for (; o < open.size() && open[o].From < from; ++o)
                    close(open[o]);
                if (o < open.size() && open[o].From == from && open[o].To == to)
                    grown.push_back(open[o++]);
                else
                    grown.push_back({from, to, y});
                from = next(row, to, true);
            }
        }
        for (; o < open.size(); ++o)
            close(open[o]);
        std::swap(open, grown);
    }
    return out;
}

bool Q26Dot6Equal(double A, double B) {
    return static_cast<int>((B - A) * 64.) == 0;
}

// QRasterizer::rasterizeLine with antialiasing off, step for step, for a line that comes out
// upright: the pixels, or an empty rectangle. Nothing for a slanted line, which the caller leaves to
// QPainter. Clip is the rasteriser's clip rectangle.
std::optional<QRect> AliasedLine(QPointF A, QPointF B, double Width, bool SquareCap, const QRect& Clip) {
    if (A == B || !(Width > 0.0) || Clip.isEmpty())
        return QRect();
    QPointF pa = A, pb = B;
    if (SquareCap) {
        const QPointF delta = pb - pa;
        pa -= (0.5f * Width) * delta;
        pb += (0.5f * Width) * delta;
    }
    const QPointF offs = QPointF(std::fabs(B.y() - A.y()), std::fabs(B.x() - A.x())) * Width * 0.5;
    const QRectF clip(QPointF(Clip.topLeft()) - offs, QPointF(Clip.bottomRight() + QPoint(1, 1)) + offs);
    if (!clip.contains(pa) || !clip.contains(pb)) {
        double t1 = 0, t2 = 1;
        const double o[2] = {pa.x(), pa.y()};
        const double d[2] = {pb.x() - pa.x(), pb.y() - pa.y()};
        const double low[2] = {clip.left(), clip.top()};
        const double high[2] = {clip.right(), clip.bottom()};
        for (int i = 0; i < 2; ++i) {
            if (d[i] == 0) {
                if (o[i] <= low[i] || o[i] >= high[i])
                    return QRect();
                continue;
            }
            const double inverse = 1 / d[i];
            double tLow = (low[i] - o[i]) * inverse;
            double tHigh = (high[i] - o[i]) * inverse;
            if (tLow > tHigh)
                std::swap(tLow, tHigh);
            t1 = std::max(t1, tLow);
            t2 = std::min(t2, tHigh);
            if (t1 >= t2)
                return QRect();
        }
        const QPointF npa = pa + (pb - pa) * t1;
        const QPointF npb = pa + (pb - pa) * t2;
        pa = npa;
        pb = npb;
    }
    {
        const QPointF d0 = A - B;
        const double w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d = pa - pb;
        const double w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return QRect();
        Width *= std::sqrt(w0 / w);
    }
    if (Q26Dot6Equal(pa.y(), pb.y())) {
        const double x = (pa.x() + pb.x()) * 0.5f;
        const double dx = std::fabs(pb.x() - pa.x()) * 0.5f;
        const double y = pa.y();
        const double dy = Width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        Width = 1 / Width;
    }
    if (!Q26Dot6Equal(pa.x(), pb.x()))
        return std::nullopt;
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const double dy = pb.y() - pa.y();
    const double halfWidth = 0.5f * Width * dy;
    const double left = std::clamp(pa.x() - halfWidth, double(Clip.left()), double(Clip.right() + 1));
    const double right = std::clamp(pa.x() + halfWidth, double(Clip.left()), double(Clip.right() + 1));
    pa.ry() = std::clamp(pa.y(), double(Clip.top()), double(Clip.bottom() + 1));
    pb.ry() = std::clamp(pb.y(), double(Clip.top()), double(Clip.bottom() + 1));
    if (Q26Dot6Equal(left, right) || Q26Dot6Equal(pa.y(), pb.y()))
        return QRect();
    // The ends lie inside the clip, so none is negative and truncation is the floor.
    const int top = static_cast<int>(std::floor(pa.y() + 0.5));
    const int bottom = pb.y() < 0.5 ? -1 : static_cast<int>(pb.y() - 0.5);
    const int first = static_cast<int>(std::floor(left + 0.5));
    const int last = right < 0.5 ? -1 : static_cast<int>(right - 0.5);
    if (last < first || bottom < top)
        return QRect();
    return QRect(QPoint(first, top), QPoint(last, bottom));
}

// The rasteriser's clip rectangle: the device, the painter's clip rectangle as the raster engine
// stores it (its corners mapped, then rounded each) and the window system's clip.
QRect RasteriserClip(QPainter& Painter, const std::optional<QRectF>& Clip, const QRect& Device) {
    QRect clip = Device;
    if (Clip) {
        const double right = Clip->x() + Clip->width(), bottom = Clip->y() + Clip->height();
        const QRectF stored(Clip->x(), Clip->y(), right - Clip->x(), bottom - Clip->y());
        const QRectF mapped = Painter.deviceTransform().mapRect(stored);
        clip &= QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                      QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
    }
    const QRegion system = Painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        clip = (system & clip).boundingRect();
    return clip;
}

// The stamp's rows as bits, one per pixel, 64 to a word, moved right by each of 0 to 63 pixels:
// Words + 1 words a row.
struct TMask {
    int Words;
    int Rows;
    std::vector<std::uint64_t> Bits;
    const std::uint64_t* Row(int Shift, int Y) const {
        return Bits.data() + static_cast<std::size_t>((Shift * Rows + Y) * (Words + 1));
    }
};

TMask MaskOf(const QImage& Stamp, bool Opaque) {
    TMask mask{(Stamp.width() + 63) / 64, Stamp.height(), {}};
    const int stride = mask.Words + 1;
    mask.Bits.assign(std::size_t{64} * static_cast<std::size_t>(mask.Rows * stride), 0);
    for (int y = 0; y < Stamp.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Stamp.constScanLine(y));
        std::uint64_t* row = mask.Bits.data() + static_cast<std::size_t>(y * stride);
        for (int x = 0; x < Stamp.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (Opaque ? alpha == 255 : alpha != 0)
                row[x / 64] |= std::uint64_t{1} << (x % 64);
        }
        for (int shift = 1; shift < 64; ++shift) {
            std::uint64_t* moved =
                mask.Bits.data() + static_cast<std::size_t>((shift * mask.Rows + y) * stride);
            for (int k = 0; k < stride; ++k)
                moved[k] = (row[k] << shift) | (k > 0 ? row[k - 1] >> (64 - shift) : 0);
        }
    }
    return mask;
}

// What of each copy shows: painted last to first, a copy shows where it touches a pixel not yet
// covered by an opaque pixel of a later copy (pixels off the device count as covered). The part
// of the stamp around those pixels, in the stamp's coordinates; empty for a copy wholly hidden.
// Drawing only that part lays the same pixels: the rest is painted over by opaque pixels anyway.
std::vector<QRect> ShownParts(const QImage& Stamp, std::span<const QPoint> At, QSize Device) {
    const QImage stamp = Stamp.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const TMask touched = MaskOf(stamp, false), solid = MaskOf(stamp, true);
    const int w = stamp.width(), h = stamp.height(), stride = touched.Words + 1;
    // A margin a stamp wide around the device, covered from the start, keeps every test inside.
    const int padX = touched.Words * 64, padY = h;
    const int columns = Device.width() + 2 * padX, rows = Device.height() + 2 * padY;
    const int words = (columns + 63) / 64 + 1;
    std::vector<std::uint64_t> covered(static_cast<std::size_t>(words * rows), ~std::uint64_t{0});
    const int end = padX + Device.width(); // padX is a whole number of words
    for (int y = padY; y < padY + Device.height(); ++y) {
        std::uint64_t* line = covered.data() + static_cast<std::size_t>(y * words);
        std::fill(line + padX / 64, line + end / 64, std::uint64_t{0});
        if (end % 64 != 0)
            line[end / 64] = ~std::uint64_t{0} << (end % 64);
    }
    std::vector<QRect> shown(At.size());
    std::vector<std::uint64_t> across(static_cast<std::size_t>(stride));
    for (std::size_t i = At.size(); i-- > 0;) {
        const int x = At[i].x() + padX, y = At[i].y() + padY;
        if (x < 0 || y < 0 || x + w > columns || y + h > rows)
            continue; // wholly off the device
        const int base = x / 64, shift = x % 64;
        // The rows with open pixels, and all their open pixels' columns in one mask.
        int first = -1, last = -1;
        std::fill(across.begin(), across.end(), std::uint64_t{0});
        const std::uint64_t* mask = touched.Row(shift, 0);
        const std::uint64_t* line = covered.data() + static_cast<std::size_t>(y * words + base);
        if (stride == 2) { // a stamp up to 64 pixels wide: the window's markers
            for (int r = 0; r < h; ++r, mask += 2, line += words) {
                const std::uint64_t low = mask[0] & ~line[0], high = mask[1] & ~line[1];
                across[0] |= low;
                across[1] |= high;
                if ((low | high) != 0) {
                    first = first < 0 ? r : first;
                    last = r;
                }
            }
        } else {
            for (int r = 0; r < h; ++r, mask += stride, line += words) {
                std::uint64_t any = 0;
                for (int k = 0; k < stride; ++k) {
                    const std::uint64_t open = mask[k] & ~line[k];
                    across[static_cast<std::size_t>(k)] |= open;
                    any |= open;
                }
                if (any != 0) {
                    first = first < 0 ? r : first;
                    last = r;
                }
            }
        }
        if (first < 0)
            continue;
        int left = -1, right = -1;
        for (int k = 0; k < stride; ++k) {
            const std::uint64_t bits = across[static_cast<std::size_t>(k)];
            if (bits == 0)
                continue;
            left = left < 0 ? k * 64 + std::countr_zero(bits) : left;
            right = k * 64 + 63 - std::countl_zero(bits);
        }
        shown[i] = QRect(QPoint(left - shift, first), QPoint(right - shift, last));
        std::uint64_t* target = covered.data() + static_cast<std::size_t>(y * words + base);
        const std::uint64_t* opaque = solid.Row(shift, 0);
        for (int r = 0; r < h; ++r, opaque += stride, target += words)
            for (int k = 0; k < stride; ++k)
                target[k] |= opaque[k];
    }
    return shown;
}

} // namespace

bool FillRectUnion(QPainter& Painter, std::span<const QRectF> Rects, const QColor& Colour) {
    if (Rects.size() < 2 || !RasterImage(Painter) || !Upright(Painter.deviceTransform()))
        return false;
    const QTransform& m = Painter.deviceTransform();
    std::vector<TPixels> covered;
    covered.reserve(Rects.size());
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    bool first = true;
    for (const QRectF& r : Rects) {
        if (!(r.width() >= 0.0 && r.height() >= 0.0))
            return false;
        if (r.isNull())
            continue; // addRect leaves it out
        // The corners as addRect makes them and the painter maps them.
        const QPointF a = m.map(QPointF(r.x(), r.y()));
        const QPointF b = m.map(QPointF(r.x() + r.width(), r.y() + r.height()));
        if (!(std::fabs(a.x()) < CoordinateLimit && std::fabs(a.y()) < CoordinateLimit &&
              std::fabs(b.x()) < CoordinateLimit && std::fabs(b.y()) < CoordinateLimit))
            return false;
        minX = first ? a.x() : std::min(minX, a.x());
        minY = first ? a.y() : std::min(minY, a.y());
        maxX = first ? b.x() : std::max(maxX, b.x());
        maxY = first ? b.y() : std::max(maxY, b.y());
        first = false;
        // Qt's aliased rasteriser: the corners rounded to 1/64 of a pixel (QOutlineMapper), the
        // rows whose centres lie inside, and in them the columns from the first centre after the
        // left edge to the last one before the right edge.
        covered.push_back({(Fixed26Dot6(a.x()) + 32) >> 6, (Fixed26Dot6(b.x()) + 32) >> 6,
                           (Fixed26Dot6(a.y()) + 32) >> 6, ((Fixed26Dot6(b.y()) - 32) >> 6) + 1});
    }
    if (maxX - minX >= CoordinateLimit || maxY - minY >= CoordinateLimit)
        return false;
    return FillDeviceRects(Painter, UnionRects(covered), Colour);
}

bool DrawVerticalLines(QPainter& Painter, std::span<const QLineF> Lines, const QPen& Pen,
                       const std::optional<QRectF>& Clip) {
    const QImage* image = RasterImage(Painter);
    const QTransform& m = Painter.deviceTransform();
    // Only an opaque pen: Qt blends a translucent stroke and a translucent filled rectangle in
    // different routines, which on some processors (arm64's) differ in the last bit.
    if (!image || !Upright(m) || m.m11() != m.m22() || Pen.style() != Qt::SolidLine ||
        Pen.capStyle() != Qt::SquareCap || Pen.isCosmetic() || Pen.brush().style() != Qt::SolidPattern ||
        !Pen.brush().isOpaque())
        return false;
    // The pen's width in device pixels; one pixel or less goes to Qt's cosmetic stroker instead.
    const double width = Pen.widthF() * m.m11();
    if (!(width > 1.0))
        return false;
    const QRect clip = RasteriserClip(Painter, Clip, image->rect());
    std::vector<TPixels> rects;
    rects.reserve(Lines.size());
    for (const QLineF& line : Lines) {
        std::optional<QRect> pixels;
        if (line.p1() == line.p2()) {
            // A line of no length draws its square cap as a line across, its length the pen's
            // width taken in logical units.
            const QPointF p = line.p1();
            const QLineF across =
                m.map(QLineF(QPointF(p.x() - width * 0.5, p.y()), QPointF(p.x() + width * 0.5, p.y())));
            pixels = AliasedLine(across.p1(), across.p2(), width / across.length(), false, clip);
        } else {
            const QLineF mapped = m.map(line);
            pixels = AliasedLine(mapped.p1(), mapped.p2(), width / mapped.length(), true, clip);
        }
        if (!pixels)
            return false;
        if (!pixels->isEmpty())
            rects.push_back({pixels->left(), pixels->right() + 1, pixels->top(), pixels->bottom() + 1});
    }
    // In one opaque colour the order does not show, and the union has far fewer pixels to fill.
    return FillDeviceRects(Painter, UnionRects(rects), Pen.brush());
}

void StrokeLongLine(QPainter& Painter, const QLineF& Line, const QRectF& Visible) {
    // The part of the line within the pen's reach of Visible (Liang and Barsky).
    const double reach = Painter.pen().widthF();
    const QRectF box = Visible.adjusted(-reach, -reach, reach, reach);
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {Line.dx(), Line.dy()};
    const double from[2] = {Line.x1(), Line.y1()};
    const double low[2] = {box.left(), box.top()}, high[2] = {box.right(), box.bottom()};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0.0) {
            if (from[i] < low[i] || from[i] > high[i])
                return;
            continue;
        }
        double a = (low[i] - from[i]) / d[i], b = (high[i] - from[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return;
    }
    const QLineF seen(Line.pointAt(t0), Line.pointAt(t1));
    const int pieces =
        std::clamp(static_cast<int>(Painter.deviceTransform().map(seen).length() / 64.0), 1, 1024);
    QPolygonF points;
    points.reserve(pieces + 1);
    for (int i = 0; i <= pieces; ++i)
        points << seen.pointAt(static_cast<double>(i) / pieces);
    Painter.drawPolyline(points);
}

bool StampImages(QPainter& Painter, const QImage& Stamp, std::span<const QPoint> At) {
    QPaintEngine* engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image || Painter.opacity() != 1.0 ||
        Painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QSize device = static_cast<const QImage*>(engine->paintDevice())->size();
    const TDevicePixels pixels(Painter);
    if (!pixels.Exact)
        return false;
    const std::vector<QRect> shown = ShownParts(Stamp, At, device);
    for (std::size_t i = 0; i < At.size(); ++i)
        if (!shown[i].isEmpty())
            Painter.drawImage(At[i] + shown[i].topLeft(), Stamp, shown[i]);
    return true;
}
