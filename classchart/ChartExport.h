#pragma once
// The class chart out of the window: a PNG at any scale, SVG and PDF as vectors, and the one-page
// worksheet protocol. Every picture is painted by PaintClassChart, so all of them match the window.

#include "classchart/ClassChart.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

class EChartFileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The chart of Size logical pixels drawn into an image Scale times as large in each direction.
QImage ChartImage(const TChartView& View, QSize Size, double Scale);

// Each throws EChartFileError naming the file when it cannot be written.
void WriteChartPng(const QString& Path, const TChartView& View, QSize Size, double Scale);
void WriteChartSvg(const QString& Path, const TChartView& View, QSize Size);
void WriteChartPdf(const QString& Path, const TChartView& View, QSize Size);

// One row of the protocol's statistics table.
struct TProtocolRow {
    QString Name, Value, Explanation;
};

// The worksheet: title, date, the items as a table (as many as fit, then "a dalších N položek"),
// a, b, R², the statistics table when there is one, and the chart as vectors, on one A4 page.
struct TProtocol {
    QString Date;            // as it is printed, e.g. "15. 12. 2026"
    QString StatisticsTitle; // e.g. "Statistiky (hladina 95 %)"; empty with no rows
    std::vector<TProtocolRow> Statistics;
};
void WriteProtocolPdf(const QString& Path, const TChartView& View, const TProtocol& Protocol);

// The picture's format from the file's extension: "png", "svg" or "pdf" (any case), else empty.
QString PictureFormat(const QString& Path);

// `regrese --chart FILE OUT [--origin] [--size WxH]`: the chart of the file's items without a
// window. Returns 0, 1 after a fault of the fit or when OUT cannot be written, 2 when the file
// cannot be read or OUT has another extension. Messages go to Err. Needs a QGuiApplication.
int RunChart(const std::string& File, const std::string& Out, bool Origin, QSize Size, std::ostream& Err);
