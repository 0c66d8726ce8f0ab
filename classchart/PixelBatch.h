#pragma once
// Thousands of shapes of one kind on a raster painter at the cost of a few: the union of the
// squares of the deviations, the deviations themselves and the markers. Each function lays exactly
// the pixels that QPainter's own call lays with antialiasing off (the tests compare them pixel for
// pixel), but works out which pixels those are itself, from the rules of Qt's aliased rasteriser,
// and hands QPainter whole rectangles of device pixels or images to blend. QPainter still blends
// and clips them, so translucency and the clip come out as before.
//
// Each returns false, having drawn nothing, where it cannot promise those pixels: a vector
// painter (SVG, PDF), a rotated or unevenly scaled transform, an image format QPainter blends
// otherwise, a painter's opacity or composition mode, coordinates where Qt clips the path first.
// The caller then draws the plain way.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPoint>
#include <QRectF>

#include <optional>
#include <span>

class QPainter;

// What fillPath lays, antialiasing off, for a winding-fill path of at least two rectangles of
// non-negative width and height added with addRect: their union, each pixel blended once.
bool FillRectUnion(QPainter& Painter, std::span<const QRectF> Rects, const QColor& Colour);

// What drawLines lays, antialiasing off, for vertical lines with a solid, opaque, square-capped pen
// wider than one device pixel, while the painter clips to Clip (in logical coordinates, as given to
// setClipRect; nothing when it does not clip). Qt's rasteriser cuts a line at the clip before it
// rounds, so the clip is needed to round the same way.
bool DrawVerticalLines(QPainter& Painter, std::span<const QLineF> Lines, const QPen& Pen,
                       const std::optional<QRectF>& Clip);

// Line stroked with the painter's pen, antialiased, where the painter shows it: inside Visible.
// Qt's antialiasing rasteriser walks a long edge once for every band of rows it fills, so one line
// across a large chart costs as much as thousands of short ones. Stroked here as short pieces in a
// row, it costs little and looks the same: the pieces' ends round to 1/64 of a pixel, which moves
// the line's edge pixels by a few levels of 255. The ends beyond Visible, never seen, are cut off.
void StrokeLongLine(QPainter& Painter, const QLineF& Line, const QRectF& Visible);

// Stamp drawn unscaled with its top left corner at each of At, in device pixels, one after the
// other. A copy that later copies' opaque pixels hide entirely is not drawn at all, and of one they
// hide in part only the part around what shows.
bool StampImages(QPainter& Painter, const QImage& Stamp, std::span<const QPoint> At);
