#pragma once
// An SVG document of what a QPainter draws on it: paths, polygons and lines as SVG shapes, text as
// <text> elements in UTF-8 (so that the Czech labels stay text a reader can select and search),
// the painter's transforms and clipping kept. Plain QtGui, so every build that paints the chart
// writes its SVG, with no library beside Qt's own.
//
// Draws solid colours only (what the chart paints); a gradient or pattern brush is drawn in its
// colour, and a pixmap as an embedded PNG.

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class TSvgEngine;

class TSvgPicture final : public QPaintDevice {
public:
    // A picture Size pixels large (96 to the inch), with the document's title.
    TSvgPicture(QSize PictureSize, const QString& Title);
    ~TSvgPicture() override;
    TSvgPicture(const TSvgPicture&) = delete;
    TSvgPicture& operator=(const TSvgPicture&) = delete;

    QPaintEngine* paintEngine() const override;
    // The whole document once the painter has ended; empty before.
    QByteArray Document() const;

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    QSize Size;
    std::unique_ptr<TSvgEngine> Engine;
};

// Text for an XML document: &, <, > and " escaped, and every character that XML 1.0 does not allow
// (most control characters, U+FFFE, U+FFFF, a surrogate without its pair) as U+FFFD.
QByteArray XmlText(const QString& Text);
