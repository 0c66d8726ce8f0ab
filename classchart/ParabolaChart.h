#pragma once
// "Parabola čtverců": S, the sum of squared deviations, as a function of one parameter of the line, in
// a small chart beside the class chart. Its lowest point is the best line; the own line's point
// sits on the curve and moves with it. The curves come from the statistics (as functions), so
// that this painter computes no statistics of its own.

#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

struct TParabolaView {
    QString Caption;                 // what varies and what is kept
    QString Name;                    // "a" or "b"
    std::function<double(double)> S; // S at a value of the parameter
    double Best = 0.0, BestS = 0.0;  // the best line's value and its S, the curve's minimum
    double Own = 0.0;                // the own line's value
    double HalfWidth = 1.0;          // the shown range: Best ± HalfWidth at least
    char16_t Separator = u',';
};

void PaintParabola(QPainter& Painter, const TParabolaView& View, QSizeF Size);

// A value as the small charts and the marks write it: QString::number's Format and Precision
// (four significant digits by default), a true minus, the separator given; "---" where not finite.
QString ShortNumber(double Value, char16_t Separator, char Format = 'g', int Precision = 4);
