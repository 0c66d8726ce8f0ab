#pragma once
// The worksheet of a hand calculation on A4: the items with empty columns x·y, x², y², ŷ, e and e²
// and their sums, blanks for D, a, b and R² with their formulas, the chart with the points only,
// and lines for the pupil's name, class and date. Its key is the same page filled in (the values
// at a chosen number of significant digits, the line drawn). Made whole in memory as PDF bytes.

#include "regression/Fit.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <span>

#include <functional>

class QFontMetricsF;
class QPainter;
class QPdfWriter;

struct TWorksheet {
    std::span<const double> X, Y;
    QString TitleX, TitleY; // the columns' names, empty for plain x and y
    bool ThroughOrigin = false;
    bool HasFit = false; // whether Fit belongs to the items (a key without it has blanks)
    TFitResult Fit{};
    char16_t Separator = u',';
    int DecimalsX = -1, DecimalsY = -1; // decimals every value is written with; -1: as it reads
    QString Code;                       // printed on every page when not empty
};

enum class TSheetKind { Worksheet, Key };

// Throws EChartPictureError (classchart/ChartExport.h) when the PDF cannot be made.
QByteArray WorksheetPdf(const TWorksheet& Sheet, TSheetKind Kind, int Digits);

// The sums a pupil adds up, in the extended type: Σx, Σy, Σxy, Σx², Σy², and D = n·Σx² − (Σx)².
struct TSheetSums {
    long double X = 0, Y = 0, XY = 0, XX = 0, YY = 0, D = 0;
};
TSheetSums SheetSums(std::span<const double> X, std::span<const double> Y);

// A value a pupil writes exactly (a sum, a product of the data) in full when it has at most ten
// significant digits, else at Digits; with a true minus sign.
QString ExactText(double Value, char16_t Separator, int Digits);
// A computed value at Digits significant digits, with a true minus sign.
QString DigitsText(double Value, char16_t Separator, int Digits);

// The face and size of every text on the pages, Liberation Sans as the chart's.
QFont SheetFont(double Points, bool Bold = false);

// An A4 PDF with 15 mm margins, 300 units to the inch, made whole in memory by Paint; throws
// EChartPictureError when it cannot be made.
QByteArray A4Pdf(const QString& Title, const std::function<void(QPdfWriter&, QPainter&)>& Paint);

// "4 platné číslice", "5 platných číslic": the digits as a sentence names them.
QString DigitsWords(int Digits);

// Text broken into lines no wider than Width: at spaces (never after a one-letter word), else after a hyphen
// or a slash (a broken hyphen is written again at the start of the next line, as Czech does), else after a
// vowel that a consonant follows, with a hyphen; a word too narrow for one letter stays whole.
QStringList WrappedLines(const QString& Text, const QFontMetricsF& Metrics, double Width);
