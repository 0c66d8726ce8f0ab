#pragma once
// A small drawing surface over a QImage with the rules of a classic Windows canvas: a pen, a solid
// brush, a font and a current position kept between calls; rectangles and ellipses that leave out
// their right and bottom edges; lines that leave out their end pixel; dashed pens that paint their
// gaps in the brush colour. Lines and shapes are rasterised here, pixel by pixel, so every pixel the
// chart paints is known; only text goes through QPainter.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

enum class TPenStyle { Solid, Dash };

struct TBox {
    int X1, Y1, X2, Y2;
};

class TCanvas {
public:
    // The surface is drawn into in place; it is converted to Format_RGB32 if it has another format.
    explicit TCanvas(QImage& Surface);

    QColor PenColor() const { return QColor::fromRgb(PenRgb); }
    void SetPenColor(const QColor& Color);
    TPenStyle PenStyle() const { return Style; }
    void SetPenStyle(TPenStyle NewStyle);
    QColor BrushColor() const { return QColor::fromRgb(BrushRgb); }
    void SetBrushColor(const QColor& Color);
    const QFont& Font() const { return TextFont; }
    int PenX() const { return PosX; }
    int PenY() const { return PosY; }
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    // The same as Ellipse for each box in turn, with the surface looked up once: the chart draws its
    // markers through here, a block at a time.
    void Ellipses(std::span<const TBox> Boxes);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void TextOut(int X, int Y, const QString& Text);

private:
    // Paints the pixels of the line from (x0, y0) towards (x1, y1), end pixel excluded, starting
    // the dash pattern at Phase; returns the phase after the last pixel.
    std::uint32_t Segment(std::int64_t X0, std::int64_t Y0, std::int64_t X1, std::int64_t Y1,
                          std::uint32_t Phase);
    void FillBox(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom, QRgb Rgb);
    void EllipseShape(std::int64_t W, std::int64_t H, std::int64_t FirstRow, std::int64_t LastRow);
    struct TView {
        QRgb* Bits;
        std::int64_t Stride, Width, Height;
    };
    void DrawEllipse(const TBox& Box, const TView& View);
    void MakeStamp(std::int64_t Stride);
    void Stamp(QRgb* At) const;

    QImage& Image;
    QRgb PenRgb;
    QRgb BrushRgb;
    TPenStyle Style = TPenStyle::Solid;
    // The window's face at 8 points (11 pixels at 96 dpi); never changed.
    QFont TextFont;
    int PosX = 0;
    int PosY = 0;
    std::uint32_t DashPhase = 0;

    // The rows of the last ellipse size drawn: markers are all the same size, so their shape is
    // worked out once. Offsets inside the box; a row is pen from Left, brush from InnerLeft, pen
    // again after InnerRight up to Right, and empty when Left > Right.
    struct TRow {
        std::int64_t Left, InnerLeft, InnerRight, Right;
    };
    std::int64_t ShapeW = -1, ShapeH = -1, ShapeFirst = 0;
    std::vector<TRow> Shape;
    // The same shape as pixels in the current pen and brush colours, for small shapes drawn whole
    // width: then each row is a plain copy.
    std::vector<QRgb> Pattern;
    QRgb PatternPen = 0, PatternBrush = 0;
    // The moves that copy Pattern onto a surface of StampStride pixels a row, four pixels a move
    // where a row is that wide: a shape wholly inside the surface is drawn with these alone. Offsets
    // from the top-left corner of the box, in the surface (To) and in Pattern (From).
    struct TMove {
        std::int64_t To, From;
    };
    std::vector<TMove> QuadMoves, PixelMoves;
    std::int64_t StampStride = -1;
};
