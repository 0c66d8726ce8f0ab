#pragma once
// The class chart: the items, the fitted line and what "least squares" means (the deviations,
// their squares, a line of the student's own) drawn with QPainter onto any paint device, at any
// size. The window, the pictures (PNG, SVG, PDF) and the command line all paint through here.
//
// Everything is drawn in logical units of a Size-sized rectangle; a caller that wants another
// resolution scales the painter. Lines, markers and text grow with the smaller side of Size, so a
// projector shows them as large as the window does.

#include "chartscale/ChartScale.h"
#include "classchart/ModelLayer.h"
#include "regression/Fit.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPainter;

// The layers a teacher switches on; every one is off at first.
struct TChartLayers {
    bool Residuals = false;      // "Rezidua"
    bool Squares = false;        // "Čtverce reziduí"
    bool ConfidenceBand = false; // "Pás spolehlivosti"
    bool PredictionBand = false; // "Predikční pás"
    bool OwnLine = false;        // "Vlastní přímka"
    // "Skrýt nejlepší přímku": the fitted line, its equation, its S, its squares and deviations and
    // the prediction on it are left out, so that a class guesses first.
    bool HideBest = false;
    bool Repeats = false;   // "Opakovaná měření": the lines in Faint
    bool Influence = false; // "Vlivné body"
    bool Parabola = false;  // "Parabola čtverců", beside the own line
};

// A line y = Slope·x + Intercept drawn faintly, one of many (simulated measurements).
struct TFaintLine {
    double Slope, Intercept;
};

// A prediction at one x, as the statistics window gives it: ŷ and its two intervals.
struct TPredictionMark {
    double X, Y, CiLo, CiHi, PiLo, PiHi;
};

// An item that pulls the line (Cook's distance above 4/n) or lies far from it (|standardised
// residual| above 2), with both values.
struct TInfluentialItem {
    std::size_t Index; // into X and Y
    bool Cook, Residual;
    double D, R;
};

// The line fitted without one item, drawn dashed beside the full one.
struct TLeftOutLine {
    std::size_t Index; // into X and Y
    bool Ok;           // false where no line is left (its legend says so)
    double A, B, RSquared;
};

// The line a student places: through two handles, which the window lets them drag.
struct TOwnLine {
    QPointF First;
    QPointF Second;
    double Slope() const;
    double Intercept() const;
};

// The band edges at one x: confidence from CiLo to CiHi, prediction from PiLo to PiHi; NaN where a
// band does not exist.
struct TBandEdges {
    double CiLo, CiHi, PiLo, PiHi;
};

// What one picture of the chart shows.
struct TChartView {
    std::span<const double> X; // the items, in list order
    std::span<const double> Y;
    int Current = -1;    // index into X and Y of the highlighted item, -1 for none
    bool HasFit = false; // whether Fit belongs to these items
    TFitResult Fit{};
    bool ThroughOrigin = false;
    TChartLayers Layers;
    TOwnLine Own{};
    std::function<TBandEdges(double)> Bands; // empty when the bands cannot be computed
    std::span<const TFaintLine> Faint;       // drawn with the layer Repeats
    double Level = 0.95;                     // of the bands, for the legend
    char16_t Separator = u',';
    int Digits = 15; // significant digits of the numbers the chart writes
    std::optional<TPredictionMark> Prediction;
    QString TitleX = QStringLiteral("X");
    QString TitleY = QStringLiteral("Y");
    // The axes to keep, while a point is dragged, instead of those the items would give.
    std::optional<TAxisScale> FixedX, FixedY;
    std::vector<TInfluentialItem> Influential; // with Layers.Influence, in the list's order
    std::optional<TLeftOutLine> LeftOut;
    // A curve in place of the straight line, or the line of a curve in the linearised axes.
    std::shared_ptr<const TChartModel> Model;
};

// Where the chart puts things at one size: the plotting area and both axes.
struct TChartGeometry {
    QRectF Plot;
    TAxisScale XAxis, YAxis;
    double Unit; // one "pixel" of the design at 600 × 400, grown with the picture
    double PixelX(double X) const;
    double PixelY(double Y) const;
    double ValueX(double Px) const;
    double ValueY(double Py) const;
};

TChartGeometry ChartGeometry(const TChartView& View, QSizeF Size);

// Paints the whole chart into the rectangle (0, 0, Size); the painter's own transform is kept.
void PaintClassChart(QPainter& Painter, const TChartView& View, QSizeF Size);

// The equation at Digits significant digits with true minus signs: at 15 "y = 1,5·x + 0,333333333333333",
// through the origin "y = 1,64285714285714·x", at 3 "y = −0,5·x + 3".
QString EquationText(double Slope, double Intercept, bool ThroughOrigin, char16_t Separator, int Digits = 15);

// S for the legend at Digits significant digits, never with an exponent below a million: a class
// reads 1240, not 1,24E3 ("12,4", "0,0815", "1240" at 3).
QString SumText(double S, char16_t Separator, int Digits = 3);

// The face of the chart's text: Liberation Sans from its file, registered once, so that a
// projector gets outlines; the application's face when the file is missing.
QString ChartFontFamily();
// That face at a size in pixels, unhinted, made once per size.
QFont ChartFace(double PixelSize, bool Bold = false);

// A starting line for the student: level at the mean of Y, across the middle of the x axis.
TOwnLine DefaultOwnLine(const TChartView& View, const TChartGeometry& Geometry);

// Whether both handles of Own lie on the axes of Geometry (through the origin only the second,
// the first being the origin itself).
bool HandlesInside(const TOwnLine& Own, const TChartGeometry& Geometry, bool ThroughOrigin);
// Own with each handle moved onto the axes: along the line to a fifth and four fifths of the x
// axis, and where the line leaves the view there, to its nearest edge.
TOwnLine HandlesKeptInside(const TOwnLine& Own, const TChartGeometry& Geometry, bool ThroughOrigin);

// Says in words what the chart shows, for a screen reader: the items, the equation, R², the
// layers that are on and the prediction.
QString ChartDescription(const TChartView& View);
