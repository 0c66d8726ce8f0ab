// The class chart's batched drawing lays exactly the pixels of QPainter's own calls: each shape
// set is drawn both ways on the same kind of target (formats, device pixel ratios, scales, shifts,
// clips) and the images are compared pixel for pixel. Where the batch cannot promise that, it
// draws nothing and says so.
#include "classchart/PixelBatch.h"
#include "classchart/SvgPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

namespace {

struct TargetCase {
    const char* Name;
    QImage::Format Format;
    double Ratio; // the image's device pixel ratio
    QTransform World;
    std::optional<QRectF> Clip;
};

const TargetCase Targets[] = {
    {"premultiplied", QImage::Format_ARGB32_Premultiplied, 1.0, QTransform(), std::nullopt},
    {"opaque, clipped", QImage::Format_RGB32, 1.0, QTransform(), QRectF(10.3, 7.6, 180.2, 140.7)},
    {"scaled 1.5", QImage::Format_ARGB32_Premultiplied, 1.0, QTransform::fromScale(1.5, 1.5),
     QRectF(20.5, 12.25, 150.5, 100.5)},
    {"ratio 2", QImage::Format_ARGB32_Premultiplied, 2.0, QTransform(), QRectF(3.4, 5.5, 200.0, 120.3)},
    {"ratio 1.5, shifted", QImage::Format_RGB32, 1.5, QTransform::fromTranslate(0.3, 0.7),
     QRectF(0.0, 0.0, 170.1, 130.9)},
    {"scale 1.25 and shift", QImage::Format_ARGB32_Premultiplied, 1.0,
     QTransform(1.25, 0, 0, 1.25, 7.0 / 3.0, 0.5), std::nullopt},
};

constexpr QSize Logical(240, 180);

QImage Blank(const TargetCase& Target) {
    QImage image(Logical * Target.Ratio, Target.Format);
    image.setDevicePixelRatio(Target.Ratio);
    image.fill(QColor(250, 245, 230));
    return image;
}

// Draws on a fresh image of the target as the chart does: its transform and clip set, antialiasing
// off where the chart turns it off.
QImage Drawn(const TargetCase& Target, const std::function<void(QPainter&)>& Draw) {
    QImage image = Blank(Target);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWorldTransform(Target.World);
    if (Target.Clip)
        painter.setClipRect(*Target.Clip);
    Draw(painter);
    painter.end();
    return image;
}

// Empty when the images are equal, else where and how many pixels differ.
std::string Difference(const QImage& Expected, const QImage& Actual) {
    if (Expected.size() != Actual.size())
        return "sizes differ";
    int count = 0;
    QPoint first;
    for (int y = 0; y < Expected.height(); ++y)
        for (int x = 0; x < Expected.width(); ++x)
            if (Expected.pixel(x, y) != Actual.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    if (count == 0)
        return {};
    std::ostringstream text;
    text << count << " pixels differ, the first at (" << first.x() << ", " << first.y() << "): expected "
         << std::hex << Expected.pixel(first) << ", drawn " << Actual.pixel(first);
    return text.str();
}

// Rectangles as the chart's squares: random places across and beyond the picture, sizes from none
// to large, and edges on and beside the places where Qt's rounding turns.
std::vector<QRectF> Squares(std::mt19937& Random) {
    std::uniform_real_distribution<double> place(-30.0, 260.0), side(0.0, 40.0);
    std::vector<QRectF> rects;
    for (int i = 0; i < 400; ++i) {
        const double s = i % 17 == 0 ? 0.0 : side(Random);
        rects.emplace_back(place(Random), place(Random), s, i % 23 == 0 ? 0.0 : s);
    }
    // 63/128 past a pixel is where 1/64 rounding reaches the pixel's centre.
    for (int k = 0; k < 12; ++k) {
        const double edge = 30.0 + k + 63.0 / 128.0;
        for (double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e9), 30.5 + k})
            rects.emplace_back(x, x + 40.0, 7.25, 3.0 + k / 8.0);
    }
    return rects;
}

TEST(TPixelBatchTest, RectUnionIsTheUnionPathFilled) {
    std::mt19937 random(7);
    for (const TargetCase& target : Targets)
        for (const QColor& colour : {QColor(255, 0, 0, 45), QColor(0, 90, 255, 45), QColor(20, 120, 40)}) {
            SCOPED_TRACE(std::string(target.Name) + ", alpha " + std::to_string(colour.alpha()));
            const std::vector<QRectF> rects = Squares(random);
            const QImage expected = Drawn(target, [&](QPainter& P) {
                QPainterPath area;
                area.setFillRule(Qt::WindingFill);
                for (const QRectF& r : rects)
                    area.addRect(r);
                P.setRenderHint(QPainter::Antialiasing, false);
                P.fillPath(area, colour);
            });
            bool batched = false;
            const QImage actual = Drawn(target, [&](QPainter& P) {
                P.setRenderHint(QPainter::Antialiasing, false);
                batched = FillRectUnion(P, rects, colour);
            });
            EXPECT_TRUE(batched);
            EXPECT_EQ(Difference(expected, actual), "");
        }
}

// Lines as the chart's deviations: upright, of every length from none to beyond the picture, with
// ends inside, outside and across the clip, and sides on the places where rounding turns.
std::vector<QLineF> Deviations(std::mt19937& Random, double Width) {
    std::uniform_real_distribution<double> x(-10.0, 250.0), y(-60.0, 240.0);
    std::vector<QLineF> lines;
    for (int i = 0; i < 400; ++i) {
        const double at = x(Random), from = y(Random);
        const double to = i % 13 == 0 ? from : i % 19 == 0 ? from + 1.0 / 256.0 : y(Random);
        lines.emplace_back(at, from, at, to);
    }
    for (int k = 0; k < 12; ++k) {
        const double side = 40.0 + k + 0.5 + Width / 2.0;
        for (double at : {side, std::nextafter(side, 0.0), std::nextafter(side, 1e9)})
            lines.emplace_back(at, 20.5 + k, at, 60.0 + k / 4.0);
    }
    return lines;
}

TEST(TPixelBatchTest, VerticalLinesAreTheLinesDrawn) {
    std::mt19937 random(11);
    for (const TargetCase& target : Targets)
        for (double width : {1.6, 2.5, 4.32})
            for (const QColor& colour : {QColor(60, 60, 60), QColor(0, 90, 210, 140)}) {
                SCOPED_TRACE(std::string(target.Name) + ", width " + std::to_string(width) + ", alpha " +
                             std::to_string(colour.alpha()));
                const std::vector<QLineF> lines = Deviations(random, width);
                const QPen pen(colour, width);
                const QImage expected = Drawn(target, [&](QPainter& P) {
                    P.setRenderHint(QPainter::Antialiasing, false);
                    P.setPen(pen);
                    P.drawLines(lines.data(), static_cast<int>(lines.size()));
                });
                bool batched = false;
                const QImage actual = Drawn(target, [&](QPainter& P) {
                    P.setRenderHint(QPainter::Antialiasing, false);
                    batched = DrawVerticalLines(P, lines, pen, target.Clip);
                });
                // A translucent pen is left to the painter.
                if (colour.alpha() != 255) {
                    EXPECT_FALSE(batched);
                    continue;
                }
                EXPECT_TRUE(batched);
                EXPECT_EQ(Difference(expected, actual), "");
            }
}

// A long line stroked in pieces is the single stroke to a few levels of 255 in some of its edge
// pixels, and nothing else.
TEST(TPixelBatchTest, ALongLineInPiecesIsTheLineStroked) {
    const QLineF lines[] = {
        QLineF(0.0, 170.0, 240.0, 10.0),   // across the chart
        QLineF(0.0, 100.0, 240.0, 95.5),   // nearly level
        QLineF(100.0, -900.0, 130.0, 900), // steep, far beyond the top and the bottom
        QLineF(5.0, 60.25, 235.0, 60.25),  // level
        QLineF(70.5, 0.0, 70.5, 180.0),    // upright
        QLineF(-50.0, -50.0, -10.0, 300.0) // outside
    };
    for (const TargetCase& target : Targets)
        for (const QLineF& line : lines) {
            SCOPED_TRACE(std::string(target.Name) + ", from " + std::to_string(line.x1()) + ", " +
                         std::to_string(line.y1()));
            const QRectF visible = target.Clip.value_or(QRectF(QPointF(0, 0), QSizeF(Logical)));
            const QPen pen(QColor(220, 0, 0), 8.1, Qt::SolidLine, Qt::RoundCap);
            const QImage expected = Drawn(target, [&](QPainter& P) {
                P.setPen(pen);
                P.drawLine(line);
            });
            const QImage actual = Drawn(target, [&](QPainter& P) {
                P.setPen(pen);
                StrokeLongLine(P, line, visible);
            });
            const QImage blank = Blank(target);
            int differ = 0, touched = 0, most = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
                    touched += e != blank.pixel(x, y) ? 1 : 0;
                    if (e == a)
                        continue;
                    ++differ;
                    most = std::max({most, std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                                     std::abs(qBlue(e) - qBlue(a))});
                }
            EXPECT_LE(most, 6);
            EXPECT_LE(differ, touched / 3);
        }
}

// A marker as the chart draws it: an antialiased disc whose edge is translucent.
QImage Marker(int Side) {
    QImage marker(Side, Side, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::transparent);
    QPainter stamp(&marker);
    stamp.setRenderHint(QPainter::Antialiasing, true);
    stamp.setPen(QPen(QColor(0, 70, 0), 1.3));
    stamp.setBrush(QColor(0, 128, 0));
    stamp.drawEllipse(QPointF(Side / 2.0, Side / 2.0), Side / 2.0 - 2.0, Side / 2.0 - 2.0);
    return marker;
}

TEST(TPixelBatchTest, StampsAreEveryCopyDrawnInTurn) {
    std::mt19937 random(5);
    for (const TargetCase& target : Targets)
        for (int side : {15, 31, 70}) {
            SCOPED_TRACE(std::string(target.Name) + ", side " + std::to_string(side));
            const QImage marker = Marker(side);
            const QSize device = Blank(target).size();
            // Thousands in a crowd, where most are hidden, and some across and beyond the edges.
            std::normal_distribution<double> crowdX(device.width() * 0.4, 12.0),
                crowdY(device.height() * 0.5, 9.0);
            std::uniform_int_distribution<int> anywhereX(-2 * side, device.width() + side),
                anywhereY(-2 * side, device.height() + side);
            std::vector<QPoint> at;
            at.reserve(3000);
            for (int i = 0; i < 3000; ++i)
                at.emplace_back(i % 10 == 0 ? anywhereX(random) : static_cast<int>(crowdX(random)),
                                i % 10 == 0 ? anywhereY(random) : static_cast<int>(crowdY(random)));
            const QImage expected = Drawn(target, [&](QPainter& P) {
                P.setWorldTransform(P.deviceTransform().inverted() * P.worldTransform());
                for (const QPoint& p : at)
                    P.drawImage(p, marker);
            });
            bool batched = false;
            const QImage actual = Drawn(target, [&](QPainter& P) { batched = StampImages(P, marker, at); });
            EXPECT_TRUE(batched);
            EXPECT_EQ(Difference(expected, actual), "");
        }
}

// Where the pixels cannot be promised, nothing is drawn and the caller is told.
TEST(TPixelBatchTest, DeclinesWhatItCannotDrawExactly) {
    const std::vector<QRectF> rects = {QRectF(10, 10, 20, 20), QRectF(15, 15, 20, 20)};
    const std::vector<QLineF> lines = {QLineF(40, 10, 40, 60)};
    const std::vector<QPoint> at = {QPoint(50, 50)};
    const QImage marker = Marker(15);
    // Stamps are whole images in device pixels: a transform or a 16-bit image does not stop them.
    struct Case {
        const char* Name;
        std::function<void(QPainter&)> Set;
        QImage::Format Format;
        bool StampsToo;
    } const cases[] = {
        {"rotated", [](QPainter& P) { P.rotate(30.0); }, QImage::Format_ARGB32_Premultiplied, false},
        {"half opaque painter", [](QPainter& P) { P.setOpacity(0.5); }, QImage::Format_ARGB32_Premultiplied,
         true},
        {"another composition", [](QPainter& P) { P.setCompositionMode(QPainter::CompositionMode_Multiply); },
         QImage::Format_ARGB32_Premultiplied, true},
        {"16-bit image", [](QPainter&) {}, QImage::Format_RGB16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image(100, 100, c.Format);
        image.fill(Qt::white);
        const QImage before = image.copy();
        QPainter painter(&image);
        c.Set(painter);
        EXPECT_FALSE(FillRectUnion(painter, rects, Qt::red));
        EXPECT_FALSE(DrawVerticalLines(painter, lines, QPen(Qt::black, 3.0), std::nullopt));
        if (c.StampsToo) {
            EXPECT_FALSE(StampImages(painter, marker, at));
        }
        painter.end();
        EXPECT_EQ(Difference(before, image), "");
    }
    // A vector painter, a single rectangle (Qt fills it another way), a pen of one pixel or less (Qt's
    // cosmetic stroker), a rectangle beyond the rasteriser's range.
    TSvgPicture svg(QSize(100, 100), QString());
    QPainter vector(&svg);
    EXPECT_FALSE(FillRectUnion(vector, rects, Qt::red));
    EXPECT_FALSE(DrawVerticalLines(vector, lines, QPen(Qt::black, 3.0), std::nullopt));
    EXPECT_FALSE(StampImages(vector, marker, at));
    vector.end();
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(FillRectUnion(painter, std::vector<QRectF>{QRectF(1, 1, 5, 5)}, Qt::red));
    EXPECT_FALSE(DrawVerticalLines(painter, lines, QPen(Qt::black, 1.0), std::nullopt));
    EXPECT_FALSE(
        FillRectUnion(painter, std::vector<QRectF>{QRectF(1, 1, 5, 5), QRectF(-40000, 1, 5, 5)}, Qt::red));
}

} // namespace
