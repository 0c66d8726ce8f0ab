#pragma once
// The class chart out of the window: a PNG at any scale, SVG and PDF as vectors, and the one-page
// worksheet protocol. Every picture is painted by PaintClassChart, so all of them match the window.
// Each is made whole in memory; the caller saves the bytes, so that a failed save can leave the old
// file as it was.

#include "classchart/ClassChart.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <stdexcept>
#include <vector>

// A picture that could not be made; what() is the reason, "Obrázek nelze zakódovat."
class EChartPictureError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The chart of Size logical pixels drawn into an image Scale times as large in each direction.
QImage ChartImage(const TChartView& View, QSize Size, double Scale);

// The picture's file as bytes. Each throws EChartPictureError when its writer fails.
QByteArray ChartPng(const TChartView& View, QSize Size, double Scale);
QByteArray ChartSvg(const TChartView& View, QSize Size);
QByteArray ChartPdf(const TChartView& View, QSize Size);

// One row of the protocol's statistics table.
struct TProtocolRow {
    QString Name, Value, Explanation;
};

// The worksheet: title, date, the items as a table (as many as fit, then "a dalších N položek"),
// a, b, R², the statistics table when there is one, and the chart as vectors, on one A4 page.
struct TProtocol {
    QString Date;            // as it is printed, e.g. "15. 12. 2026"
    QString StatisticsTitle; // e.g. "Statistiky (spolehlivost 95 %)"; empty with no rows
    std::vector<TProtocolRow> Statistics;
};
QByteArray ProtocolPdf(const TChartView& View, const TProtocol& Protocol);

// The line under a table that shows only some of the items: "… a dalších 10 000 položek", the
// words in the form the count takes.
QString MoreItemsText(std::size_t Count);
