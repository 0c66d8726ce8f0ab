/*
 * Turns a data file into a chart picture without opening a window. RunPaintingProgram prepares Qt
 * and calls the function it is given while the application object lives; RunChartProgram hands it
 * RunChart. RunChart settles the picture's format first, then fits the items, fills a view from
 * them, renders the picture in memory and writes it last.
 */
#include "cli/ChartOutput.h"

#include "classchart/ChartExport.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"
#include "textfile/VisibleText.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSize>
#include <QString>

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

// Format must be a non-empty result of PictureFormat: whatever is neither png nor svg comes out as
// PDF.
QByteArray Picture(const std::string& Format, const TChartView& View, QSize Size) {
    if (Format == "png")
        return ChartPng(View, Size, 1.0);
    if (Format == "svg")
        return ChartSvg(View, Size);
    return ChartPdf(View, Size);
}

// Qt speaks for itself only when it cannot go on.
void QuietQt(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    if (Type != QtFatalMsg)
        return;
    std::cerr << "regrese: " << Text.toStdString() << std::endl;
    // _Exit runs no destructors or atexit handlers, so nothing of Qt is torn down after the fatal
    // message.
    std::_Exit(1);
}

} // namespace

int RunChartProgram(const TCommandLine& Line, char* ProgramName, std::ostream& Err) {
    return RunPaintingProgram(
        ProgramName, [](const TCommandLine& L, std::ostream&, std::ostream& E) { return RunChart(L, E); },
        Line, Err, Err);
}

int RunPaintingProgram(char* ProgramName, int (*Run)(const TCommandLine&, std::ostream&, std::ostream&),
                       const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
    // Must precede the QGuiApplication, which picks its platform when constructed; a value already
    // in the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(QuietQt);
    int argc = 1;
    // Qt keeps using argc and argv, so both are declared outside the block and outlive the
    // application.
    char* argv[] = {ProgramName, nullptr};
    int code = 0;
    {
        const QGuiApplication application(argc, argv);
        code = Run(Line, Out, Err);
    }
    qInstallMessageHandler(previous);
    return code;
}

std::string PictureFormat(const std::string& Name) {
    // Looking for the slash too keeps a folder's dot from counting: "a.b/chart" stops at the slash
    // and gives an empty format, "a.b/chart.PNG" gives "png".
    const std::size_t dot = Name.find_last_of("./");
    if (dot == std::string::npos || Name[dot] != '.')
        return {};
    std::string suffix = Name.substr(dot + 1);
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix == "png" || suffix == "svg" || suffix == "pdf" ? suffix : std::string();
}

int RunChart(const TCommandLine& Line, std::ostream& Err) {
    const std::string format = PictureFormat(Line.Picture);
    if (format.empty()) {
        Err << "regrese: " << VisibleBytes(Line.Picture) << ": the picture must be .png, .svg or .pdf\n";
        return 2;
    }
    // The picture would replace the items it is drawn from.
    if (IsSameFile(Line.File, Line.Picture)) {
        Err << FileMessage(Line.Picture, "nelze uložit", "Je to tentýž soubor jako soubor s položkami")
            << '\n';
        return 1;
    }
    TFittedFile fitted;
    // ReadAndFit has already written its message; its code, 2 for the file or 1 for the fit, is
    // passed on.
    if (const int fault = ReadAndFit(Line.File, Line.Origin, fitted, Err))
        return fault;
    const TItemList& list = *fitted.List;
    TChartView view;
    // The items start at index 1, so element 0 is stepped over.
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.ThroughOrigin = Line.Origin;
    view.Separator = u'.';
    // An empty title leaves the view's own default in place.
    if (!fitted.Items.TitleX.empty())
        view.TitleX = QString::fromStdU16String(fitted.Items.TitleX);
    if (!fitted.Items.TitleY.empty())
        view.TitleY = QString::fromStdU16String(fitted.Items.TitleY);
    view.Fit = fitted.Fit;
    view.HasFit = true;
    try {
        // Rendering finishes before the file is touched, so a failed drawing leaves an existing
        // picture as it was.
        const QByteArray bytes = Picture(format, view, QSize(Line.Width, Line.Height));
        WriteFileAtomically(Line.Picture,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const EChartPictureError& e) {
        Err << FileMessage(Line.Picture, "nelze uložit", e.what()) << '\n';
        return 1;
    } catch (const ETextFileError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    return 0;
}
