#include "app/chartwindow/ChartExporter.h"

#include "app/shared/Dialogs.h"
#include "classchart/ChartExport.h"
#include "document/Document.h"
#include "stats/StatisticsTable.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

void TChartExporter::SavePicture(TPictureKind Kind, const TChartView& View, QSize Size) {
    struct TFormat {
        QString Filter, Name, Suffix;
    };
    const bool png = Kind == TPictureKind::Png1 || Kind == TPictureKind::Png2 || Kind == TPictureKind::Png4;
    const TFormat format = png ? TFormat{u"Obrázky PNG (*.png)"_s, u"graf.png"_s, u"png"_s}
                           : Kind == TPictureKind::Svg
                               ? TFormat{u"Obrázky SVG (*.svg)"_s, u"graf.svg"_s, u"svg"_s}
                               : TFormat{u"Dokumenty PDF (*.pdf)"_s, u"graf.pdf"_s, u"pdf"_s};
    const QString name = Dialogs.SaveFileName(u"Uložit obrázek"_s, format.Name, format.Filter, format.Suffix);
    if (name.isEmpty())
        return;
    switch (Kind) {
    case TPictureKind::Png1:
        WriteChartPng(name, View, Size, 1.0);
        break;
    case TPictureKind::Png2:
        WriteChartPng(name, View, Size, 2.0);
        break;
    case TPictureKind::Png4:
        WriteChartPng(name, View, Size, 4.0);
        break;
    case TPictureKind::Svg:
        WriteChartSvg(name, View, Size);
        break;
    case TPictureKind::Pdf:
        WriteChartPdf(name, View, Size);
        break;
    }
}

void TChartExporter::CopyPicture(const TChartView& View, QSize Size) {
    QGuiApplication::clipboard()->setImage(ChartImage(View, Size, 1.0).convertToFormat(QImage::Format_RGB32));
}

void TChartExporter::SaveProtocol(const TChartView& View) {
    const QString name =
        Dialogs.SaveFileName(u"Protokol (PDF)"_s, u"protokol.pdf"_s, u"Dokumenty PDF (*.pdf)"_s, u"pdf"_s);
    if (name.isEmpty())
        return;
    TProtocol protocol;
    const QDate today = QDate::currentDate();
    protocol.Date = u"%1. %2. %3"_s.arg(today.day()).arg(today.month()).arg(today.year());
    if (View.HasFit) {
        try {
            const std::shared_ptr<const TStatistics> stats = Document.Statistics();
            for (const TStatisticsRow& r : StatisticsRows(*stats, View.Separator, 6))
                protocol.Statistics.push_back({QString::fromStdU16String(r.Name),
                                               QString::fromStdU16String(r.Value),
                                               QString::fromStdU16String(r.Explanation)});
            protocol.StatisticsTitle = u"Statistiky (hladina %1)"_s.arg(
                QString::fromStdU16String(FormatLevel(View.Level, View.Separator)));
        } catch (const EFloatingPointError&) {
            // The protocol goes out without the table, as the window shows the fit without it.
        }
    }
    WriteProtocolPdf(name, View, protocol);
}
