#include "classchart/ChartExport.h"

#include "chart/Shown.h"
#include "classchart/SvgPicture.h"
#include "model/NumberEntry.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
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
    QByteArray Bytes;
    QBuffer Device;
};

QFont ProtocolFont(double Points, bool Bold = false) {
    QFont font(ChartFontFamily());
    font.setPointSizeF(Points);
    font.setBold(Bold);
    return font;
}

// Draws the items' table in columns down the given box; returns how many items it showed.
std::size_t PaintItemTable(QPainter& Painter, const TChartView& View, const QRectF& Box) {
    const QFont font = ProtocolFont(9.0);
    const QFont bold = ProtocolFont(9.0, true);
    const QFontMetricsF m(font, Painter.device());
    const double line = m.height() * 1.15;
    // As many columns of (number, X, Y) as the box holds, each wide enough for long values.
    const double wanted = m.horizontalAdvance(u"00000 −0,000000000000000  −0,000000000000000"_s) * 0.8;
    const auto columns = static_cast<std::size_t>(std::max(1.0, std::floor(Box.width() / wanted)));
    const double columnWidth = Box.width() / static_cast<double>(columns);
    const auto rows = static_cast<std::size_t>(std::max(1.0, std::floor(Box.height() / line) - 2.0));
    const std::size_t capacity = rows * columns;
    const std::size_t n = View.X.size();
    const std::size_t shown = n <= capacity ? n : capacity - 1;
    for (std::size_t column = 0; column < columns; ++column) {
        const double left = Box.left() + columnWidth * static_cast<double>(column);
        const std::size_t first = column * rows;
        if (first >= shown && column > 0)
            break;
        Painter.setFont(bold);
        Painter.drawText(QPointF(left, Box.top() + m.ascent()), u"č."_s);
        Painter.drawText(QPointF(left + columnWidth * 0.16, Box.top() + m.ascent()), u"X"_s);
        Painter.drawText(QPointF(left + columnWidth * 0.56, Box.top() + m.ascent()), u"Y"_s);
        Painter.setFont(font);
        for (std::size_t r = 0; r < rows && first + r < shown; ++r) {
            const std::size_t i = first + r;
            const double y = Box.top() + line * static_cast<double>(r + 1) + m.ascent();
            Painter.drawText(QPointF(left, y), QString::number(i + 1));
            Painter.drawText(QPointF(left + columnWidth * 0.16, y), Shown(View.X[i], View.Separator));
            Painter.drawText(QPointF(left + columnWidth * 0.56, y), Shown(View.Y[i], View.Separator));
        }
    }
    if (shown < n)
        Painter.drawText(QPointF(Box.left(), Box.top() + line * static_cast<double>(rows + 1) + m.ascent()),
                         MoreItemsText(n - shown));
    return shown;
}

} // namespace

QString MoreItemsText(std::size_t Count) {
    return CzechForm(Count, u"… a další %1 položka"_s, u"… a další %1 položky"_s, u"… a dalších %1 položek"_s)
        .arg(QString::fromStdU16String(FormatCount(Count)));
}

QImage ChartImage(const TChartView& View, QSize Size, double Scale) {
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
    const QRect page = painter.viewport();
    painter.scale(page.width() / static_cast<double>(Size.width()),
                  page.height() / static_cast<double>(Size.height()));
    PaintClassChart(painter, View, QSizeF(Size));
    if (!painter.end())
        CannotEncode();
    return buffer.Taken();
}

QByteArray ProtocolPdf(const TChartView& View, const TProtocol& Protocol) {
    // A worksheet has no current item.
    TChartView sheet = View;
    sheet.Current = -1;
    TPictureBuffer buffer;
    QPdfWriter pdf(&buffer.Device);
    pdf.setTitle(u"Protokol – lineární regrese"_s);
    pdf.setCreator(u"regrese"_s);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    QPainter painter;
    if (!painter.begin(&pdf))
        CannotEncode();
    const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()));
    const double mm = 300.0 / 25.4;
    double y = 0.0;

    painter.setFont(ProtocolFont(18.0, true));
    QFontMetricsF title(painter.font(), &pdf);
    painter.drawText(QPointF(0.0, y + title.ascent()), u"Lineární regrese metodou nejmenších čtverců"_s);
    y += title.height() + 1.5 * mm;
    painter.setFont(ProtocolFont(10.0));
    QFontMetricsF text(painter.font(), &pdf);
    painter.drawText(QPointF(0.0, y + text.ascent()),
                     u"Datum: %1 · Počet položek: %2 · Jméno: ______________________"_s.arg(
                         Protocol.Date, QString::fromStdU16String(FormatCount(sheet.X.size()))));
    y += text.height() + 4.0 * mm;

    // The chart, as vectors, across the page.
    const QSizeF chartSize(900.0, 560.0);
    const double chartHeight = page.width() * chartSize.height() / chartSize.width();
    painter.save();
    painter.translate(0.0, y);
    painter.scale(page.width() / chartSize.width(), chartHeight / chartSize.height());
    PaintClassChart(painter, sheet, chartSize);
    painter.restore();
    y += chartHeight + 4.0 * mm;

    painter.setFont(ProtocolFont(11.0, true));
    QFontMetricsF bold(painter.font(), &pdf);
    if (sheet.HasFit && !sheet.X.empty()) {
        const QString line = u"a = %1      b = %2      R² = %3"_s.arg(
            ShownInChart(sheet.Fit.Slope, sheet.Separator, sheet.Digits),
            ShownInChart(sheet.ThroughOrigin ? 0.0 : sheet.Fit.Intercept, sheet.Separator, sheet.Digits),
            ShownInChart(sheet.Fit.RSquared, sheet.Separator, sheet.Digits));
        painter.drawText(QPointF(0.0, y + bold.ascent()), line);
    } else {
        painter.drawText(QPointF(0.0, y + bold.ascent()), u"Seznam položek je prázdný."_s);
    }
    y += bold.height() + 3.0 * mm;

    // Below: the items on the left, the statistics on the right (or the items across the page).
    const bool stats = !Protocol.Statistics.empty();
    const double itemsWidth = stats ? page.width() * 0.27 : page.width();
    painter.setFont(ProtocolFont(11.0, true));
    painter.drawText(QPointF(0.0, y + bold.ascent()), u"Položky"_s);
    if (stats)
        painter.drawText(QPointF(itemsWidth + 5.0 * mm, y + bold.ascent()), Protocol.StatisticsTitle);
    y += bold.height() + 1.0 * mm;
    PaintItemTable(painter, sheet, QRectF(0.0, y, itemsWidth - 3.0 * mm, page.bottom() - y));
    if (stats) {
        painter.setFont(ProtocolFont(8.5));
        QFontMetricsF small(painter.font(), &pdf);
        const double left = itemsWidth + 5.0 * mm;
        // Names and values as wide as the widest of them; the explanations take what is left.
        double nameWidth = 0.0, valueWidth = 0.0;
        for (const TProtocolRow& r : Protocol.Statistics) {
            nameWidth = std::max(nameWidth, small.horizontalAdvance(r.Name));
            valueWidth = std::max(valueWidth, small.horizontalAdvance(r.Value));
        }
        nameWidth = std::min(nameWidth, (page.right() - left) * 0.45);
        const double valueLeft = left + nameWidth + 3.0 * mm;
        const double explanationLeft = valueLeft + valueWidth + 3.0 * mm;
        double row = y;
        for (const TProtocolRow& r : Protocol.Statistics) {
            if (row + small.height() > page.bottom())
                break;
            painter.drawText(QPointF(left, row + small.ascent()),
                             small.elidedText(r.Name, Qt::ElideRight, nameWidth));
            painter.drawText(QPointF(valueLeft, row + small.ascent()), r.Value);
            if (page.right() - explanationLeft > 10.0 * mm)
                painter.drawText(
                    QPointF(explanationLeft, row + small.ascent()),
                    small.elidedText(r.Explanation, Qt::ElideRight, page.right() - explanationLeft));
            row += small.height() * 1.2;
        }
    }
    if (!painter.end())
        CannotEncode();
    return buffer.Taken();
}
