/*
 * Paints one class chart into PNG, SVG or PDF bytes held in memory. Each format opens its own
 * paint device, gives PaintClassChart the same logical size, and leaves any change of scale to the
 * painter, so the layout does not depend on the format. The byte functions throw through
 * CannotEncode when the writer fails or leaves nothing behind.
 */
#include "classchart/ChartExport.h"

#include "classchart/SvgPicture.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void CannotEncode() {
    throw EChartPictureError("Obrázek nelze zakódovat.");
}

// A buffer for a writer to fill.
class TPictureBuffer {
public:
    TPictureBuffer() : Device(&Bytes) {
        if (!Device.open(QIODevice::WriteOnly))
            CannotEncode();
    }
    // The bytes once the writer is done: an empty picture is a failed one.
    QByteArray Taken() {
        Device.close();
        if (Bytes.isEmpty())
            CannotEncode();
        return std::move(Bytes);
    }
    // Declared before Device, which holds its address: built first, destroyed last.
    QByteArray Bytes;
    QBuffer Device;
};

} // namespace

QImage ChartImage(const TChartView& View, QSize Size, double Scale) {
    // A Size of 600 × 400 at Scale 2 gives 1200 × 800 pixels, while the chart is still laid out
    // for 600 × 400.
    QImage image((QSizeF(Size) * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    PaintClassChart(painter, View, QSizeF(Size));
    painter.end();
    return image;
}

QByteArray ChartPng(const TChartView& View, QSize Size, double Scale) {
    TPictureBuffer buffer;
    // The picture lies on opaque white, so dropping the alpha channel loses nothing.
    if (!ChartImage(View, Size, Scale).convertToFormat(QImage::Format_RGB32).save(&buffer.Device, "PNG"))
        CannotEncode();
    return buffer.Taken();
}

QByteArray ChartSvg(const TChartView& View, QSize Size) {
    TSvgPicture svg(Size, u"Graf regrese"_s);
    QPainter painter;
    if (!painter.begin(&svg))
        CannotEncode();
    PaintClassChart(painter, View, QSizeF(Size));
    // end() comes before the document is read, because a writer may finish its output only there.
    if (!painter.end() || svg.Document().isEmpty())
        CannotEncode();
    return svg.Document();
}

QByteArray ChartPdf(const TChartView& View, QSize Size) {
    TPictureBuffer buffer;
    QPdfWriter pdf(&buffer.Device);
    pdf.setTitle(u"Graf regrese"_s);
    pdf.setCreator(u"regrese"_s);
    pdf.setResolution(96);
    // A page the size of the picture, 96 pixels to the inch, so the PDF shows what the PNG shows.
    pdf.setPageSize(
        QPageSize(QSizeF(Size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        CannotEncode();
    // The page in device units; scaling by its ratio to Size fills it even where its size was
    // rounded.
    const QRect page = painter.viewport();
    painter.scale(page.width() / static_cast<double>(Size.width()),
                  page.height() / static_cast<double>(Size.height()));
    PaintClassChart(painter, View, QSizeF(Size));
    if (!painter.end())
        CannotEncode();
    return buffer.Taken();
}
