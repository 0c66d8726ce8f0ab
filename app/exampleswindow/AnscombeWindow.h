#pragma once
// "Anscombeho kvartet": the quartet's four sets at once, two by two on common axes, each with its
// line, equation and R², so that a class sees four different pictures behind the same numbers.
// The sets are the examples' files; the document's items stay as they are.

#include "classchart/ClassChart.h"
#include "datafile/DataFile.h"

#include <QWidget>

#include <array>

class IDialogs;
class TDocument;

class TAnscombeWindow final : public QWidget {
    Q_OBJECT

public:
    // Throws EDataFileError when a set's file cannot be read.
    TAnscombeWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // What the cell of Set (0 to 3) shows at the cell's size: its items, fit and the axes common
    // to all four.
    TChartView CellView(std::size_t Set, QSizeF CellSize) const;
    // The four cells painted into (0, 0, Size).
    void PaintQuartet(QPainter& Painter, QSizeF Size) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    struct TSet {
        TDataItems Items;
        TFitResult Fit;
    };
    std::array<TSet, 4> Sets;
    char16_t Separator;
};
