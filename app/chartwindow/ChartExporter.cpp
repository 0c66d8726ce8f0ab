/*
 * Writes the chart view it is handed as a PNG, SVG or PDF file, as a clipboard image, or as a
 * worksheet PDF. Both saving commands ask for a name first and end quietly when it is empty; then
 * a lambda makes the bytes and a shared helper runs it and writes them. The document is read only
 * for the worksheet's axis titles.
 */
#include "app/chartwindow/ChartExporter.h"

#include "app/shared/Dialogs.h"
#include "classchart/ChartExport.h"
#include "document/Document.h"
#include "textfile/TextFile.h"
#include "worksheets/Worksheet.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <functional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Saves the picture that Encode makes under the name the dialog gave, as the data files are saved:
// by the name's bytes, whole or not at all. Throws the message naming the file.
void SavePictureFile(const QString& Name, const std::function<QByteArray()>& Encode) {
    const std::string file = QFile::encodeName(Name).toStdString();
    QByteArray bytes;
    try {
        // Encoding finishes before the write starts, so a picture that cannot be made leaves an
        // existing file untouched. Other exceptions than EChartPictureError pass on unchanged.
        bytes = Encode();
    } catch (const EChartPictureError& e) {
        throw ETextFileError(FileMessage(file, "nelze uložit", e.what()));
    }
    // The size is passed along because picture bytes may contain zeros, where a plain C string
    // would end.
    WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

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
    // Capturing by reference holds because SavePictureFile calls the lambda before it returns.
    SavePictureFile(name, [&] {
        switch (Kind) {
        case TPictureKind::Png1:
            return ChartPng(View, Size, 1.0);
        case TPictureKind::Png2:
            return ChartPng(View, Size, 2.0);
        case TPictureKind::Png4:
            return ChartPng(View, Size, 4.0);
        case TPictureKind::Svg:
            return ChartSvg(View, Size);
        // Leaves the switch for the return below; the choice of format above likewise ends in PDF
        // for a kind that is neither PNG nor SVG.
        case TPictureKind::Pdf:
            break;
        }
        return ChartPdf(View, Size);
    });
}

void TChartExporter::CopyPicture(const TChartView& View, QSize Size) {
    // RGB32 carries no alpha channel, so the copied picture is opaque.
    QGuiApplication::clipboard()->setImage(ChartImage(View, Size, 1.0).convertToFormat(QImage::Format_RGB32));
}

void TChartExporter::SaveProtocol(const TChartView& View, bool Key, int Digits) {
    const QString name = Dialogs.SaveFileName(
        Key ? u"Klíč k pracovnímu listu (PDF)"_s : u"Pracovní list (PDF)"_s,
        Key ? u"klic.pdf"_s : u"pracovni-list.pdf"_s, u"Dokumenty PDF (*.pdf)"_s, u"pdf"_s);
    if (name.isEmpty())
        return;
    TWorksheet sheet;
    sheet.X = View.X;
    sheet.Y = View.Y;
    sheet.TitleX = Document.TitleX();
    sheet.TitleY = Document.TitleY();
    sheet.ThroughOrigin = View.ThroughOrigin;
    // Fit is copied even when there is none, so HasFit has to travel with it.
    sheet.HasFit = View.HasFit;
    sheet.Fit = View.Fit;
    sheet.Separator = View.Separator;
    SavePictureFile(
        name, [&] { return WorksheetPdf(sheet, Key ? TSheetKind::Key : TSheetKind::Worksheet, Digits); });
}
