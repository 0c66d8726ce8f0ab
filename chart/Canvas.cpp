#include "chart/Canvas.h"

#include "fonts/WindowFonts.h"
#include "model/Uint128.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The standard dashed pen: 18 pixels on, 6 off, counted along the line.
constexpr std::uint32_t DashOn = 18;
constexpr std::uint32_t DashPeriod = 24;

// Shapes up to this height keep the spans of all their rows between calls, and those up to this
// size in both directions also their pixels.
constexpr std::int64_t CachedShapeRows = 4096;
constexpr std::int64_t PatternSize = 64;

// 128 bits keep the line and ellipse arithmetic exact for any 32-bit coordinates. Every quantity
// held in them is a product of squares or of lengths, so none is negative.
using Wide = Unsigned128;

std::int64_t ToInt64(Wide Value) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Value));
}

// Whether the centre of the pixel at offsets (c, r) of a w × h box lies inside the inscribed ellipse.
// With doubled coordinates measured from the centre of the box, d = 2c − (w − 1) and e = 2r − (h − 1),
// the test (d/w)² + (e/h)² ≤ 1 needs no fractions: d²h² + e²w² ≤ w²h².
bool InsideEllipse(std::int64_t W, std::int64_t H, std::int64_t C, std::int64_t R) {
    const std::int64_t d = 2 * C - (W - 1);
    const std::int64_t e = 2 * R - (H - 1);
    if (W <= (std::int64_t{1} << 24) && H <= (std::int64_t{1} << 24)) {
        const Wide ww = Wide(W) * Wide(W), hh = Wide(H) * Wide(H);
        const Wide dd = Wide(std::abs(d)), ee = Wide(std::abs(e));
        return dd * dd * hh + ee * ee * ww <= ww * hh;
    }
    // Boxes this large exist only off the chart's own coordinates; the quotients are exact enough.
    const long double dd = static_cast<long double>(d) / W, ee = static_cast<long double>(e) / H;
    return dd * dd + ee * ee <= 1.0L;
}

// Copies a run of pixels in 16-byte moves, the last one overlapping the one before, so that a short
// marker row takes two stores rather than one per pixel.
void CopyRun(QRgb* To, const QRgb* From, std::int64_t Count) {
    if (Count < 4) {
        for (std::int64_t i = 0; i < Count; ++i)
            To[i] = From[i];
        return;
    }
    for (std::int64_t i = 0; i + 4 < Count; i += 4)
        std::memcpy(To + i, From + i, 16);
    std::memcpy(To + Count - 4, From + Count - 4, 16);
}

} // namespace

TCanvas::TCanvas(QImage& Surface)
    : Image(Surface), PenRgb(qRgb(0, 0, 0)), BrushRgb(qRgb(255, 255, 255)), TextFont(WindowFont(11)) {
    if (Image.format() != QImage::Format_RGB32)
        Image.convertTo(QImage::Format_RGB32);
}

void TCanvas::SetPenColor(const QColor& Color) {
    PenRgb = Color.rgb();
}

void TCanvas::SetPenStyle(TPenStyle NewStyle) {
    if (NewStyle != Style)
        DashPhase = 0;
    Style = NewStyle;
}

void TCanvas::SetBrushColor(const QColor& Color) {
    BrushRgb = Color.rgb();
}

void TCanvas::FillBox(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom,
                      QRgb Rgb) {
    Left = std::max<std::int64_t>(Left, 0);
    Top = std::max<std::int64_t>(Top, 0);
    Right = std::min<std::int64_t>(Right, Image.width() - 1);
    Bottom = std::min<std::int64_t>(Bottom, Image.height() - 1);
    if (Left > Right || Top > Bottom)
        return;
    auto* bits = reinterpret_cast<QRgb*>(Image.bits());
    const std::int64_t stride = Image.bytesPerLine() / 4;
    // One row is filled, the others copied from it: a block copy is much faster than a fill loop.
    QRgb* first = bits + Top * stride + Left;
    std::fill(first, first + (Right - Left + 1), Rgb);
    for (std::int64_t y = Top + 1; y <= Bottom; ++y)
        std::memcpy(bits + y * stride + Left, first,
                    static_cast<std::size_t>(Right - Left + 1) * sizeof(QRgb));
}

std::uint32_t TCanvas::Segment(std::int64_t X0, std::int64_t Y0, std::int64_t X1, std::int64_t Y1,
                               std::uint32_t Phase) {
    const std::int64_t dx = X1 - X0, dy = Y1 - Y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Work along the major axis: pixel t (0 ≤ t < length) sits at major coordinate m0 + sm·t and
    // minor coordinate n0 + sn·round(t·dn / length), a tie staying on the side of the start point.
    // The closed form lets a line millions of pixels long be walked only where it crosses the image.
    const std::int64_t length = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t dn = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t m0 = xMajor ? X0 : Y0, n0 = xMajor ? Y0 : X0;
    const std::int64_t sm = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sn = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorLimit = xMajor ? Image.width() : Image.height();
    const std::int64_t minorLimit = xMajor ? Image.height() : Image.width();
    const auto next = static_cast<std::uint32_t>((Phase + static_cast<std::uint64_t>(length)) % DashPeriod);
    if (length == 0 || majorLimit <= 0 || minorLimit <= 0)
        return next;

    std::int64_t first = sm > 0 ? -m0 : m0 - (majorLimit - 1);
    std::int64_t last = sm > 0 ? majorLimit - 1 - m0 : m0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, length - 1);

    if (first > last)
        return next;
    // The exact division once, at the first visible pixel; after it the numerator 2·t·dn + length − 1
    // grows by 2·dn per pixel, which moves the quotient by at most one.
    const Wide twoLength = Wide(2) * Wide(length);
    const Wide numerator = Wide(2) * Wide(first) * Wide(dn) + Wide(length - 1);
    std::int64_t offset = ToInt64(numerator / twoLength);
    std::int64_t remainder = ToInt64(numerator % twoLength);
    const std::int64_t step = 2 * dn;
    const std::int64_t wrap = 2 * length;

    auto* bits = reinterpret_cast<QRgb*>(Image.bits());
    const std::int64_t stride = Image.bytesPerLine() / 4;
    const bool solid = Style == TPenStyle::Solid;
    auto dash = static_cast<std::uint32_t>((Phase + static_cast<std::uint64_t>(first)) % DashPeriod);
    for (std::int64_t t = first; t <= last; ++t) {
        const std::int64_t minor = n0 + sn * offset;
        if (minor >= 0 && minor < minorLimit) {
            const std::int64_t major = m0 + sm * t;
            const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
            bits[y * stride + x] = solid || dash < DashOn ? PenRgb : BrushRgb;
        }
        if (++dash == DashPeriod)
            dash = 0;
        remainder += step;
        if (remainder >= wrap) {
            remainder -= wrap;
            ++offset;
        }
    }
    return next;
}

void TCanvas::MoveTo(int X, int Y) {
    PosX = X;
    PosY = Y;
    DashPhase = 0;
}

void TCanvas::LineTo(int X, int Y) {
    DashPhase = Segment(PosX, PosY, X, Y, DashPhase);
    PosX = X;
    PosY = Y;
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    std::int64_t left = std::min(X1, X2), right = std::max(X1, X2);
    std::int64_t top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
    if (left == right || top == bottom)
        return;
    FillBox(left + 1, top + 1, right - 2, bottom - 2, BrushRgb);
    // The outline runs round the box from its top-left pixel, so a dashed pattern continues round
    // the corners; a box one pixel thin is a single line.
    if (bottom - top == 1) {
        Segment(left, top, right, top, 0);
    } else if (right - left == 1) {
        Segment(left, top, left, bottom, 0);
    } else {
        std::uint32_t phase = Segment(left, top, right - 1, top, 0);
        phase = Segment(right - 1, top, right - 1, bottom - 1, phase);
        phase = Segment(right - 1, bottom - 1, left, bottom - 1, phase);
        Segment(left, bottom - 1, left, top, phase);
    }
}

void TCanvas::EllipseShape(std::int64_t W, std::int64_t H, std::int64_t FirstRow, std::int64_t LastRow) {
    const bool cacheable = H <= CachedShapeRows;
    if (cacheable) {
        FirstRow = 0;
        LastRow = H - 1;
    }
    // One extra row either side: a pixel is on the outline when a neighbour above or below is
    // outside the shape.
    struct TSpan {
        std::int64_t Left, Right;
    };
    const std::int64_t from = FirstRow - 1, to = LastRow + 1;
    std::vector<TSpan> spans(static_cast<std::size_t>(to - from + 1), TSpan{0, -1});
    for (std::int64_t r = std::max<std::int64_t>(from, 0); r <= std::min(to, H - 1); ++r) {
        // The row is symmetric about the centre and grows towards it: find its leftmost pixel.
        std::int64_t lo = 0, hi = (W - 1) / 2;
        if (!InsideEllipse(W, H, hi, r))
            continue;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (InsideEllipse(W, H, mid, r))
                hi = mid;
            else
                lo = mid + 1;
        }
        spans[static_cast<std::size_t>(r - from)] = TSpan{lo, W - 1 - lo};
    }
    Shape.clear();
    for (std::int64_t r = FirstRow; r <= LastRow; ++r) {
        const TSpan& above = spans[static_cast<std::size_t>(r - 1 - from)];
        const TSpan& row = spans[static_cast<std::size_t>(r - from)];
        const TSpan& below = spans[static_cast<std::size_t>(r + 1 - from)];
        // Interior: not at either end of the row and covered by the rows above and below.
        std::int64_t innerLeft = std::max({row.Left + 1, above.Left, below.Left});
        std::int64_t innerRight = std::min({row.Right - 1, above.Right, below.Right});
        if (innerLeft > innerRight) {
            innerLeft = row.Right + 1;
            innerRight = row.Right;
        }
        Shape.push_back(TRow{row.Left, innerLeft, innerRight, row.Right});
    }
    Pattern.clear();
    StampStride = -1;
    ShapeFirst = FirstRow;
    ShapeW = cacheable ? W : -1;
    ShapeH = cacheable ? H : -1;
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    const TBox box{X1, Y1, X2, Y2};
    Ellipses(std::span(&box, 1));
}

void TCanvas::Ellipses(std::span<const TBox> Boxes) {
    if (Boxes.empty())
        return;
    const TView view{reinterpret_cast<QRgb*>(Image.bits()), Image.bytesPerLine() / 4, Image.width(),
                     Image.height()};
    for (const TBox& box : Boxes)
        DrawEllipse(box, view);
}

void TCanvas::MakeStamp(std::int64_t Stride) {
    QuadMoves.clear();
    PixelMoves.clear();
    for (std::int64_t r = 0; r < ShapeH; ++r) {
        const TRow& row = Shape[static_cast<std::size_t>(r)];
        const std::int64_t count = row.Right - row.Left + 1;
        const auto move = [&](std::int64_t Column) {
            return TMove{r * Stride + Column, r * ShapeW + Column};
        };
        if (count < 4) {
            for (std::int64_t c = row.Left; c <= row.Right; ++c)
                PixelMoves.push_back(move(c));
            continue;
        }
        // The last move may overlap the one before; it writes the same pixels again.
        for (std::int64_t c = row.Left; c + 4 <= row.Right; c += 4)
            QuadMoves.push_back(move(c));
        QuadMoves.push_back(move(row.Right - 3));
    }
    StampStride = Stride;
}

void TCanvas::Stamp(QRgb* At) const {
    const QRgb* const from = Pattern.data();
    for (const TMove& m : QuadMoves)
        std::memcpy(At + m.To, from + m.From, 4 * sizeof(QRgb));
    for (const TMove& m : PixelMoves)
        At[m.To] = from[m.From];
}

void TCanvas::DrawEllipse(const TBox& Box, const TView& View) {
    const std::int64_t width = View.Width, height = View.Height;
    const std::int64_t left = std::min(Box.X1, Box.X2), right = std::max(Box.X1, Box.X2);
    const std::int64_t top = std::min(Box.Y1, Box.Y2), bottom = std::max(Box.Y1, Box.Y2);
    const std::int64_t w = right - left, h = bottom - top;
    // The common case of the chart: a marker like the one before, wholly inside the surface.
    if (left >= 0 && top >= 0 && right <= width && bottom <= height && w == ShapeW && h == ShapeH &&
        StampStride == View.Stride && PatternPen == PenRgb && PatternBrush == BrushRgb) {
        Stamp(View.Bits + top * View.Stride + left);
        return;
    }
    if (w == 0 || h == 0 || right <= 0 || bottom <= 0 || left >= width || top >= height)
        return;
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t lastRow = std::min<std::int64_t>(h - 1, height - 1 - top);
    if (w != ShapeW || h != ShapeH)
        EllipseShape(w, h, firstRow, lastRow);

    // The outline is drawn in the pen colour whatever the pen style; the chart outlines its
    // markers with a solid pen only.
    QRgb* const bits = View.Bits;
    const std::int64_t stride = View.Stride;
    const TRow* row = Shape.data() + (firstRow - ShapeFirst);
    // Offsets from base are never negative.
    std::int64_t base = (top + firstRow) * stride + left;
    if (left >= 0 && right <= width && w == ShapeW && w <= PatternSize && h <= PatternSize) {
        if (Pattern.empty() || PatternPen != PenRgb || PatternBrush != BrushRgb) {
            Pattern.assign(static_cast<std::size_t>(w * h), PenRgb);
            for (std::int64_t r = 0; r < h; ++r) {
                QRgb* const patternRow = Pattern.data() + r * w;
                const TRow& shapeRow = Shape[static_cast<std::size_t>(r)];
                std::fill(patternRow + shapeRow.InnerLeft, patternRow + shapeRow.InnerRight + 1, BrushRgb);
            }
            PatternPen = PenRgb;
            PatternBrush = BrushRgb;
        }
        if (StampStride != stride)
            MakeStamp(stride);
        for (std::int64_t r = firstRow; r <= lastRow; ++r, ++row, base += stride)
            CopyRun(bits + (base + row->Left), Pattern.data() + (r * w + row->Left),
                    row->Right - row->Left + 1);
        return;
    }
    // Pen, brush, pen: each pixel is written once.
    const std::int64_t minX = std::max<std::int64_t>(0, -left);
    const std::int64_t maxX = std::min<std::int64_t>(w - 1, width - 1 - left);
    const auto run = [&](std::int64_t From, std::int64_t To, QRgb Rgb) {
        From = std::max(From, minX);
        To = std::min(To, maxX);
        if (From <= To)
            std::fill(bits + (base + From), bits + (base + To + 1), Rgb);
    };
    for (std::int64_t r = firstRow; r <= lastRow; ++r, ++row, base += stride) {
        run(row->Left, row->InnerLeft - 1, PenRgb);
        run(row->InnerLeft, row->InnerRight, BrushRgb);
        run(row->InnerRight + 1, row->Right, PenRgb);
    }
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
    const QFontMetrics metrics(TextFont, &Image);
    const std::int64_t width = metrics.horizontalAdvance(Text), height = metrics.height();
    if (X >= Image.width() || Y >= Image.height() || std::int64_t{X} + width <= 0 ||
        std::int64_t{Y} + height <= 0)
        return;
    FillBox(X, Y, std::int64_t{X} + width - 1, std::int64_t{Y} + height - 1, BrushRgb);
    QPainter painter(&Image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(TextFont);
    // The window-text colour.
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(X, Y + metrics.ascent(), Text);
}
