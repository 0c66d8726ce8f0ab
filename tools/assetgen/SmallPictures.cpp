#include "tools/assetgen/SmallPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int Olive = 0;
constexpr int Black = 1;
constexpr int Red = 2;

// Half-width of the arrow head in the rows 0..9 (tip at the top): it widens by
// one pixel every second row and reaches columns 3..11 in its base row.
constexpr int HeadHalfWidth[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
constexpr int Axis = 7;

QImage BlankGlyph() {
    QImage glyph(16, 16, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    palette[Olive] = qRgb(128, 128, 0);
    palette[Black] = qRgb(0, 0, 0);
    palette[Red] = qRgb(255, 0, 0);
    glyph.setColorTable(palette);
    glyph.fill(Olive);
    return glyph;
}

} // namespace

QImage MakeArrowUpGlyph() {
    QImage glyph = BlankGlyph();
    // Head: black rim, red inside; its base row is the outline except where the shaft leaves it.
    for (int row = 0; row < 10; ++row) {
        const int h = HeadHalfWidth[row];
        for (int col = Axis - h; col <= Axis + h; ++col) {
            const bool rim = col == Axis - h || col == Axis + h || row == 0 || row == 9;
            glyph.setPixel(col, row, rim ? Black : Red);
        }
    }
    glyph.setPixel(Axis, 9, Red);
    // Shaft: one red pixel between two black ones, closed at the bottom row.
    for (int row = 10; row < 15; ++row) {
        glyph.setPixel(Axis - 1, row, Black);
        glyph.setPixel(Axis, row, Red);
        glyph.setPixel(Axis + 1, row, Black);
    }
    for (int col = Axis - 1; col <= Axis + 1; ++col)
        glyph.setPixel(col, 15, Black);
    return glyph;
}

QImage MakeArrowDownGlyph() {
    return MakeArrowUpGlyph().mirrored(false, true);
}

namespace {

const QColor IconBlue(0, 128, 192);
const QColor IconYellow(255, 255, 0);

// The banner in a 32 x 32 design grid: a band across the icon whose edges follow
// one period of a sine, as if the cloth waved.
QPainterPath BannerPath() {
    QPainterPath path;
    constexpr int Steps = 64;
    auto edge = [](double X, double Base) { return Base - 1.8 * std::sin(X / 32.0 * 2.0 * M_PI); };
    path.moveTo(-1, edge(-1, 6.5));
    for (int i = 0; i <= Steps; ++i) {
        const double x = -1 + 34.0 * i / Steps;
        path.lineTo(x, edge(x, 6.5));
    }
    for (int i = Steps; i >= 0; --i) {
        const double x = -1 + 34.0 * i / Steps;
        path.lineTo(x, edge(x, 25.5));
    }
    path.closeSubpath();
    return path;
}

// "LR" as outlines, centred on the banner of the 32 x 32 grid.
QPainterPath LettersPath(const TAssetFonts& Fonts) {
    QPainterPath letters;
    letters.addText(0, 0, PixelFont(Fonts.Sans, 100, true), QStringLiteral("LR"));
    const QRectF box = letters.boundingRect();
    const double scale = 13.0 / box.height();
    QTransform t;
    t.translate(16 - box.width() * scale / 2, 16 + 13.0 / 2);
    t.scale(scale, scale);
    t.translate(-box.left(), -box.bottom());
    return t.map(letters);
}

// Crisp letters for the 16-pixel icon, where outlines would blur: 2-pixel stems, 7 rows.
constexpr const char* SmallLetters[7] = {
    "..KK.....KKKKK..", "..KK.....KK..KK.", "..KK.....KK..KK.", "..KK.....KKKKK..",
    "..KK.....KK.KK..", "..KKKKK..KK..KK.", "..KKKKK..KK..KK.",
};

} // namespace

QImage MakeIcon(int Size, const TAssetFonts& Fonts) {
    QImage icon(Size, Size, QImage::Format_ARGB32);
    icon.fill(IconBlue);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Size / 32.0, Size / 32.0);
    p.fillPath(BannerPath(), IconYellow);
    if (Size > 16) {
        p.fillPath(LettersPath(Fonts), Qt::black);
        return icon;
    }
    p.end();
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 16; ++col)
            if (SmallLetters[row][col] == 'K')
                icon.setPixel(col, row + 5, qRgb(0, 0, 0));
    return icon;
}

namespace {

QByteArray SvgPathData(const QPainterPath& Path) {
    QByteArray d;
    auto num = [](double V) { return QByteArray::number(V, 'f', 2); };
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += (i ? " M" : "M") + num(e.x) + ',' + num(e.y);
            break;
        case QPainterPath::LineToElement:
            d += " L" + num(e.x) + ',' + num(e.y);
            break;
        case QPainterPath::CurveToElement:
            d += " C" + num(e.x) + ',' + num(e.y);
            break;
        case QPainterPath::CurveToDataElement:
            d += ' ' + num(e.x) + ',' + num(e.y);
            break;
        }
    }
    return d + " Z";
}

} // namespace

QByteArray MakeIconSvg(const TAssetFonts& Fonts) {
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 32 32\">\n";
    svg += "  <title>Lineární regrese</title>\n";
    svg += "  <rect width=\"32\" height=\"32\" fill=\"#0080c0\"/>\n";
    svg += "  <path fill=\"#ffff00\" d=\"" + SvgPathData(BannerPath()) + "\"/>\n";
    svg += "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"" + SvgPathData(LettersPath(Fonts)) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

namespace {

// The illustration's geometry, in pixels of the 140 x 140 picture.
constexpr QPointF Origin(26, 110);
constexpr double Intercept = 30;                 // b, drawn as the height above the x axis
constexpr double SlopeAngle = 26.0 * M_PI / 180; // alpha
constexpr double LineEnd = 128;

QPointF OnLine(double X) {
    return {X, Origin.y() - Intercept - (X - Origin.x()) * std::tan(SlopeAngle)};
}

void DrawArrowHead(QPainter& P, QPointF Tip, QPointF Direction) {
    const QPointF back = Tip - Direction * 7;
    const QPointF side(-Direction.y() * 3, Direction.x() * 3);
    P.drawPolygon(QPolygonF({Tip, back + side, back - side}));
}

void DrawAxes(QPainter& P, const TAssetFonts& Fonts) {
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(Qt::black);
    P.drawLine(QPointF(14, Origin.y() + 0.5), QPointF(132, Origin.y() + 0.5));
    P.drawLine(QPointF(Origin.x() + 0.5, 122), QPointF(Origin.x() + 0.5, 22));
    DrawArrowHead(P, QPointF(134, Origin.y() + 0.5), QPointF(1, 0));
    DrawArrowHead(P, QPointF(Origin.x() + 0.5, 19), QPointF(0, -1));
    P.setFont(PixelFont(Fonts.Serif, 13, false, true));
    P.drawText(QPointF(126, 124), QStringLiteral("x"));
    P.drawText(QPointF(Origin.x() + 7, 28), QStringLiteral("y"));
}

// A curly brace left of the y axis from the x axis up to the intercept, with its label b.
void DrawInterceptBrace(QPainter& P, const TAssetFonts& Fonts) {
    const double x = Origin.x() - 5;
    const double top = Origin.y() - Intercept + 1;
    const double bottom = Origin.y();
    const double mid = (top + bottom) / 2;
    QPainterPath brace;
    brace.moveTo(x, top);
    brace.quadTo(x - 3, top, x - 3, top + 4);
    brace.lineTo(x - 3, mid - 3);
    brace.quadTo(x - 3, mid, x - 6, mid);
    brace.quadTo(x - 3, mid, x - 3, mid + 3);
    brace.lineTo(x - 3, bottom - 4);
    brace.quadTo(x - 3, bottom, x, bottom);
    P.setPen(QPen(Qt::black, 1.1));
    P.setBrush(Qt::NoBrush);
    P.drawPath(brace);
    P.setFont(PixelFont(Fonts.Serif, 14, false, true));
    P.drawText(QPointF(x - 16, mid + 5), QStringLiteral("b"));
}

void DrawLineAndAngle(QPainter& P, const TAssetFonts& Fonts) {
    const QPointF start = OnLine(Origin.x());
    QPen dashed(QColor(60, 60, 60), 1, Qt::CustomDashLine);
    dashed.setDashPattern({3, 2});
    P.setPen(dashed);
    P.drawLine(QPointF(start.x(), start.y() + 0.5), QPointF(LineEnd, start.y() + 0.5));

    const double radius = 30;
    P.setPen(QPen(QColor(0, 120, 0), 1.2));
    const QRectF arcBox(start.x() - radius, start.y() - radius, 2 * radius, 2 * radius);
    P.drawArc(arcBox, 0, qRound(SlopeAngle * 180 / M_PI * 16));
    P.setFont(PixelFont(Fonts.Serif, 14, false, true));
    P.setPen(QColor(0, 120, 0));
    P.drawText(QPointF(start.x() + radius + 3, start.y() - 2), QStringLiteral("α"));

    P.setPen(QPen(QColor(220, 0, 0), 1.6));
    P.drawLine(start, OnLine(LineEnd));
}

void DrawPoints(QPainter& P) {
    // Scatter around the line: positive and negative residuals, no point on it.
    constexpr double Xs[7] = {36, 50, 63, 77, 90, 104, 117};
    constexpr double Dy[7] = {-7, 8, -4, 9, -9, 5, -6};
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0, 0, 230));
    for (int i = 0; i < 7; ++i)
        P.drawEllipse(OnLine(Xs[i]) + QPointF(0, Dy[i]), 2.6, 2.6);
}

void DrawCaptions(QPainter& P, const TAssetFonts& Fonts) {
    P.setPen(Qt::black);
    P.setFont(PixelFont(Fonts.Sans, 12));
    const QRectF top(0, 0, 138, 16);
    P.drawText(top, Qt::AlignCenter, QStringLiteral("a = tg(α)"));
    P.setFont(PixelFont(Fonts.Sans, 12, true));
    const QRectF bottom(0, 120, 138, 16);
    P.drawText(bottom, Qt::AlignCenter, QStringLiteral("y = a·x + b"));
}

} // namespace

QImage MakeIllustration(const TAssetFonts& Fonts) {
    QImage picture(140, 140, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The window shows only 138 x 137 of it: nothing is drawn into the last two
    // columns and three rows.
    p.setClipRect(0, 0, 138, 137);
    DrawAxes(p, Fonts);
    DrawInterceptBrace(p, Fonts);
    DrawLineAndAngle(p, Fonts);
    DrawPoints(p);
    DrawCaptions(p, Fonts);
    return picture;
}
