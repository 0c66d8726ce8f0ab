#pragma once
// The class chart out of the window: a PNG at any scale, SVG and PDF as vectors. Every picture is painted by
// PaintClassChart, so all of them match the window. Each is made whole in memory; the caller saves the bytes,
// so that a failed save can leave the old file as it was.

#include "classchart/ClassChart.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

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
