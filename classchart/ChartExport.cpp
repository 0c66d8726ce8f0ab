#include "classchart/ChartExport.h"

#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#ifdef REGRESE_QT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void CannotWrite(const QString& Path) {
    throw EChartFileError(
        u"Soubor „%1“ nelze zapsat."_s.arg(QFileInfo(Path).absoluteFilePath()).toStdString());
}

// QPdfWriter and QSvgGenerator say nothing when the file cannot be made; a writable place is
// checked before drawing.
void CheckWritable(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(Path);
}

QString Shown(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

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
                         u"… a dalších %1 položek"_s.arg(n - shown));
    return shown;
}

} // namespace

QImage ChartImage(const TChartView& View, QSize Size, double Scale) {
    QImage image((QSizeF(Size) * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    PaintClassChart(painter, View, QSizeF(Size));
    painter.end();
    return image;
}

void WriteChartPng(const QString& Path, const TChartView& View, QSize Size, double Scale) {
    if (!ChartImage(View, Size, Scale).convertToFormat(QImage::Format_RGB32).save(Path, "PNG"))
        CannotWrite(Path);
}

void WriteChartSvg(const QString& Path, const TChartView& View, QSize Size) {
#ifndef REGRESE_QT_SVG
    // A build without Qt SVG (Windows, for now) says so instead of writing an empty file.
    (void)View;
    (void)Size;
    throw EChartFileError(u"Soubor „%1“ nelze zapsat. SVG tato verze programu nezapisuje."_s
                              .arg(QFileInfo(Path).absoluteFilePath())
                              .toStdString());
#else
    CheckWritable(Path);
    QSvgGenerator svg;
    svg.setFileName(Path);
    svg.setSize(Size);
    svg.setViewBox(QRect(QPoint(0, 0), Size));
    svg.setTitle(u"Graf regrese"_s);
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg))
        CannotWrite(Path);
    PaintClassChart(painter, View, QSizeF(Size));
    painter.end();
#endif
}

void WriteChartPdf(const QString& Path, const TChartView& View, QSize Size) {
    CheckWritable(Path);
    QPdfWriter pdf(Path);
    pdf.setTitle(u"Graf regrese"_s);
    pdf.setCreator(u"regrese"_s);
    pdf.setResolution(96);
    // A page the size of the picture, 96 pixels to the inch, so the PDF shows what the PNG shows.
    pdf.setPageSize(
        QPageSize(QSizeF(Size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        CannotWrite(Path);
    const QRect page = painter.viewport();
    painter.scale(page.width() / static_cast<double>(Size.width()),
                  page.height() / static_cast<double>(Size.height()));
    PaintClassChart(painter, View, QSizeF(Size));
    painter.end();
}

void WriteProtocolPdf(const QString& Path, const TChartView& View, const TProtocol& Protocol) {
    CheckWritable(Path);
    // A worksheet has no current item.
    TChartView sheet = View;
    sheet.Current = -1;
    QPdfWriter pdf(Path);
    pdf.setTitle(u"Protokol – lineární regrese"_s);
    pdf.setCreator(u"regrese"_s);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    QPainter painter;
    if (!painter.begin(&pdf))
        CannotWrite(Path);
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
                     u"Datum: %1 · Počet položek: %2 · Jméno: ______________________"_s.arg(Protocol.Date)
                         .arg(sheet.X.size()));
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
            Shown(sheet.Fit.Slope, sheet.Separator),
            Shown(sheet.ThroughOrigin ? 0.0 : sheet.Fit.Intercept, sheet.Separator),
            Shown(sheet.Fit.RSquared, sheet.Separator));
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
    painter.end();
}

QString PictureFormat(const QString& Path) {
    const QString suffix = QFileInfo(Path).suffix().toLower();
    return suffix == u"png"_s || suffix == u"svg"_s || suffix == u"pdf"_s ? suffix : QString();
}

int RunChart(const std::string& File, const std::string& Out, bool Origin, QSize Size, std::ostream& Err) {
#ifdef _WIN32
    // Names are UTF-8 on Windows, taken from the wide command line; the ANSI code page has no
    // room for most of them.
    const QString out = QString::fromStdString(Out);
#else
    const QString out = QString::fromLocal8Bit(Out);
#endif
    const QString format = PictureFormat(out);
    if (format.isEmpty()) {
        Err << "regrese: " << Out << ": the picture must be .png, .svg or .pdf\n";
        return 2;
    }
    TDataItems items;
    try {
        items = ReadDataFile(File, static_cast<std::size_t>(MaxItems));
        if (items.X.empty())
            throw EDataFileError("Soubor \"" + FullPath(File) + "\" neobsahuje žádné položky.");
    } catch (const EDataFileError& e) {
        Err << e.what() << '\n';
        return 2;
    }
    auto list = std::make_unique<TItemList>();
    AppendItems(*list, items);
    TChartView view;
    view.X = {list->X + 1, static_cast<std::size_t>(list->Count)};
    view.Y = {list->Y + 1, static_cast<std::size_t>(list->Count)};
    view.ThroughOrigin = Origin;
    view.Separator = u'.';
    if (!items.TitleX.empty())
        view.TitleX = QString::fromStdU16String(items.TitleX);
    if (!items.TitleY.empty())
        view.TitleY = QString::fromStdU16String(items.TitleY);
    try {
        ComputeFit(*list, Origin, view.Fit);
        view.HasFit = true;
    } catch (const EFloatingPointError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    try {
        if (format == u"png"_s)
            WriteChartPng(out, view, Size, 1.0);
        else if (format == u"svg"_s)
            WriteChartSvg(out, view, Size);
        else
            WriteChartPdf(out, view, Size);
    } catch (const EChartFileError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    return 0;
}
