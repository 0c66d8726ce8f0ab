#include "chart/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The standard dashed pen: 18 pixels on, 6 off, counted along the line.
constexpr std::uint32_t DashOn = 18;
constexpr std::uint32_t DashPeriod = 24;

// Shapes up to this height keep the spans of all their rows between calls.
constexpr std::int64_t CachedShapeRows = 4096;

// GCC's 128-bit integer keeps the line and ellipse arithmetic exact for any 32-bit coordinates.
__extension__ typedef __int128 Int128;

// Whether the centre of the pixel at offsets (c, r) of a w × h box lies inside the inscribed ellipse.
// With doubled coordinates measured from the centre of the box, d = 2c − (w − 1) and e = 2r − (h − 1),
// the test (d/w)² + (e/h)² ≤ 1 needs no fractions: d²h² + e²w² ≤ w²h².
bool InsideEllipse(std::int64_t w, std::int64_t h, std::int64_t c, std::int64_t r) {
    const std::int64_t d = 2 * c - (w - 1);
    const std::int64_t e = 2 * r - (h - 1);
    if (w <= (std::int64_t{1} << 24) && h <= (std::int64_t{1} << 24)) {
        const Int128 ww = Int128{w} * w, hh = Int128{h} * h;
        return Int128{d} * d * hh + Int128{e} * e * ww <= ww * hh;
    }
    // Boxes this large exist only off the chart's own coordinates; the quotients are exact enough.
    const long double dd = static_cast<long double>(d) / w, ee = static_cast<long double>(e) / h;
    return dd * dd + ee * ee <= 1.0L;
}

} // namespace

Canvas::Canvas(QImage& Surface)
    : Image(Surface), PenRgb(qRgb(0, 0, 0)), BrushRgb(qRgb(255, 255, 255)), TextFont(DefaultFont()) {
    if (Image.format() != QImage::Format_RGB32)
        Image.convertTo(QImage::Format_RGB32);
}

QFont Canvas::DefaultFont() {
    QFont font(QStringLiteral("Tahoma"));
    // 8 points at 96 dpi is 10.67 pixels, which the platform rounds to an 11-pixel em.
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void Canvas::SetPenColor(const QColor& Color) {
    PenRgb = Color.rgb();
}

void Canvas::SetPenStyle(TPenStyle NewStyle) {
    if (NewStyle != Style)
        DashPhase = 0;
    Style = NewStyle;
}

void Canvas::SetBrushColor(const QColor& Color) {
    BrushRgb = Color.rgb();
}

void Canvas::FillBox(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom, QRgb Rgb) {
    Left = std::max<std::int64_t>(Left, 0);
    Top = std::max<std::int64_t>(Top, 0);
    Right = std::min<std::int64_t>(Right, Image.width() - 1);
    Bottom = std::min<std::int64_t>(Bottom, Image.height() - 1);
    if (Left > Right)
        return;
    for (std::int64_t y = Top; y <= Bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(Image.scanLine(static_cast<int>(y)));
        std::fill(row + Left, row + Right + 1, Rgb);
    }
}

std::uint32_t Canvas::Segment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                              std::uint32_t Phase) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Work along the major axis: pixel t (0 ≤ t < length) sits at major coordinate m0 + sm·t and
    // minor coordinate n0 + sn·round(t·dn / length), a tie staying on the side of the start point.
    // The closed form lets a line millions of pixels long be walked only where it crosses the image.
    const std::int64_t length = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t dn = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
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

    auto* bits = reinterpret_cast<QRgb*>(Image.bits());
    const std::int64_t stride = Image.bytesPerLine() / 4;
    for (std::int64_t t = first; t <= last; ++t) {
        const auto offset =
            static_cast<std::int64_t>((2 * Int128{t} * dn + length - 1) / (2 * Int128{length}));
        const std::int64_t minor = n0 + sn * offset;
        if (minor < 0 || minor >= minorLimit)
            continue;
        const std::int64_t major = m0 + sm * t;
        const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        const bool on =
            Style == TPenStyle::Solid || (Phase + static_cast<std::uint64_t>(t)) % DashPeriod < DashOn;
        bits[y * stride + x] = on ? PenRgb : BrushRgb;
    }
    return next;
}

void Canvas::MoveTo(int x, int y) {
    PosX = x;
    PosY = y;
    DashPhase = 0;
}

void Canvas::LineTo(int x, int y) {
    DashPhase = Segment(PosX, PosY, x, y, DashPhase);
    PosX = x;
    PosY = y;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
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

void Canvas::EllipseRows(std::int64_t w, std::int64_t h, std::int64_t FirstRow, std::int64_t LastRow) {
    const bool cacheable = h <= CachedShapeRows;
    if (cacheable && w == SpanW && h == SpanH)
        return;
    if (cacheable) {
        FirstRow = 0;
        LastRow = h - 1;
    }
    // One extra row either side: a pixel is on the outline when a neighbour above or below is
    // outside the shape.
    const std::int64_t from = FirstRow - 1, to = LastRow + 1;
    std::vector<TSpan> raw(static_cast<std::size_t>(to - from + 1), TSpan{0, -1});
    for (std::int64_t r = std::max<std::int64_t>(from, 0); r <= std::min(to, h - 1); ++r) {
        // The row is symmetric about the centre and grows towards it: find its leftmost pixel.
        std::int64_t lo = 0, hi = (w - 1) / 2;
        if (!InsideEllipse(w, h, hi, r))
            continue;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (InsideEllipse(w, h, mid, r))
                hi = mid;
            else
                lo = mid + 1;
        }
        raw[static_cast<std::size_t>(r - from)] = TSpan{lo, w - 1 - lo};
    }
    Spans.clear();
    for (std::int64_t r = FirstRow; r <= LastRow; ++r) {
        const TSpan& above = raw[static_cast<std::size_t>(r - 1 - from)];
        const TSpan& row = raw[static_cast<std::size_t>(r - from)];
        const TSpan& below = raw[static_cast<std::size_t>(r + 1 - from)];
        // Interior: not at either end of the row and covered by the rows above and below.
        const std::int64_t innerLeft = std::max({row.Left + 1, above.Left, below.Left});
        const std::int64_t innerRight = std::min({row.Right - 1, above.Right, below.Right});
        Spans.push_back(TSpan{row.Left, row.Right});
        Spans.push_back(TSpan{innerLeft, innerRight});
    }
    SpanFirst = FirstRow;
    SpanW = cacheable ? w : -1;
    SpanH = cacheable ? h : -1;
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    const std::int64_t w = right - left, h = bottom - top;
    if (w == 0 || h == 0 || right <= 0 || bottom <= 0 || left >= Image.width() || top >= Image.height())
        return;
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t lastRow = std::min<std::int64_t>(h - 1, Image.height() - 1 - top);
    EllipseRows(w, h, firstRow, lastRow);

    // The outline is drawn in the pen colour whatever the pen style; the chart outlines its
    // markers with a solid pen only.
    const std::int64_t minX = std::max<std::int64_t>(0, -left);
    const std::int64_t maxX = std::min<std::int64_t>(w - 1, Image.width() - 1 - left);
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const TSpan& row = Spans[static_cast<std::size_t>(2 * (r - SpanFirst))];
        const TSpan& inner = Spans[static_cast<std::size_t>(2 * (r - SpanFirst) + 1)];
        const std::int64_t from = std::max(row.Left, minX), to = std::min(row.Right, maxX);
        if (from > to)
            continue;
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(static_cast<int>(top + r)));
        std::fill(line + (left + from), line + (left + to + 1), PenRgb);
        const std::int64_t innerFrom = std::max(inner.Left, minX), innerTo = std::min(inner.Right, maxX);
        if (innerFrom <= innerTo)
            std::fill(line + (left + innerFrom), line + (left + innerTo + 1), BrushRgb);
    }
}

void Canvas::TextOut(int x, int y, const QString& Text) {
    const QFontMetrics metrics(TextFont, &Image);
    const std::int64_t width = metrics.horizontalAdvance(Text), height = metrics.height();
    if (x >= Image.width() || y >= Image.height() || std::int64_t{x} + width <= 0 ||
        std::int64_t{y} + height <= 0)
        return;
    FillBox(x, y, std::int64_t{x} + width - 1, std::int64_t{y} + height - 1, BrushRgb);
    QPainter painter(&Image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(TextFont);
    // The window-text colour.
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(x, y + metrics.ascent(), Text);
}
