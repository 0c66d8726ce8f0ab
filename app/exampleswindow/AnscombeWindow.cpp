/*
 * Reads four data files once, fits each and paints them as a two by two grid. The constructor
 * fills Sets, which the painting only reads. PaintQuartet asks CellView for each cell's view, and
 * CellView derives the common axes from all the sets at that cell's size, so a resize needs no
 * stored state.
 */
#include "app/exampleswindow/AnscombeWindow.h"

#include "app/exampleswindow/Examples.h"
#include "app/shared/DataPaths.h"
#include "app/shared/ItemFiles.h"
#include "document/Document.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QPainter>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString SetNames[] = {u"I"_s, u"II"_s, u"III"_s, u"IV"_s};

// AppendItems adds to what the list holds, so the list is set to empty first.
TFitResult FitOf(const TDataItems& Items) {
    auto list = std::make_unique<TItemList>();
    list->Count = 0;
    list->Current = 0;
    AppendItems(*list, Items);
    TFitResult fit{};
    ComputeFit(*list, false, fit);
    return fit;
}

} // namespace

// The separator is copied, so a later change of it in the document does not reach an open window.
TAnscombeWindow::TAnscombeWindow(TDocument& Data, IDialogs&, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Separator(Data.DecimalSeparator) {
    setWindowTitle(u"Anscombeho kvartet"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(u"Anscombeho kvartet: čtyři soubory dat se stejnou regresní přímkou"_s);
    for (std::size_t i = 0; i < Sets.size(); ++i) {
        // Sets count from 0, the files from 1. A file that cannot be read throws out of the
        // constructor, and no window comes to be.
        Sets[i].Items = ReadDataFile(LocalName(QuartetFile(ExamplesFolder(), static_cast<int>(i) + 1)),
                                     static_cast<std::size_t>(MaxItems));
        Sets[i].Fit = FitOf(Sets[i].Items);
    }
    resize(1000, 760);
}

TChartView TAnscombeWindow::CellView(std::size_t Set, QSizeF CellSize) const {
    // The axes the chart would choose for all four sets together at the cell's size.
    TChartView all;
    // All points are pooled only to find the axes; this view is never painted. A set's own range
    // would give each cell another scale, and the pictures could not be compared.
    std::vector<double> x, y;
    for (const TSet& s : Sets) {
        x.insert(x.end(), s.Items.X.begin(), s.Items.X.end());
        y.insert(y.end(), s.Items.Y.begin(), s.Items.Y.end());
    }
    all.X = x;
    all.Y = y;
    const TChartGeometry common = ChartGeometry(all, CellSize);

    const TSet& s = Sets[Set];
    TChartView view;
    view.X = s.Items.X;
    view.Y = s.Items.Y;
    // An empty set shows its axes without a line.
    view.HasFit = !s.Items.X.empty();
    view.Fit = s.Fit;
    view.Separator = Separator;
    view.TitleX = QString::fromStdU16String(s.Items.TitleX);
    view.TitleY = QString::fromStdU16String(s.Items.TitleY);
    view.FixedX = common.XAxis;
    view.FixedY = common.YAxis;
    return view;
}

// Works on any painter and size, not just this window's, and scales with Size.
void TAnscombeWindow::PaintQuartet(QPainter& Painter, QSizeF Size) const {
    const QSizeF cell(Size.width() / 2.0, Size.height() / 2.0);
    QFont font = Painter.font();
    font.setFamily(ChartFontFamily());
    font.setBold(true);
    // A cell 380 high gives 380 / 14 = 27 pixels; one 100 high would give 7 and is raised to 12.
    font.setPixelSize(std::max(12, static_cast<int>(cell.height() / 14.0)));
    for (std::size_t i = 0; i < Sets.size(); ++i) {
        // Saved and restored in each round, so that the shifts of the cells do not add up.
        Painter.save();
        // Row by row: I and II above, III and IV below.
        const std::size_t column = i % 2, row = i / 2;
        Painter.translate(static_cast<double>(column) * cell.width(),
                          static_cast<double>(row) * cell.height());
        const TChartView view = CellView(i, cell);
        PaintClassChart(Painter, view, cell);
        // The set's numeral inside the plot's bottom right corner, where none of the four has a point.
        const QRectF plot = ChartGeometry(view, cell).Plot;
        const double size = font.pixelSize();
        // With size 20 the label is 36 by 26 and starts 44 left of and 30 above the corner, which
        // leaves margins of 8 and 4 pixels.
        const QRectF label(plot.right() - 2.2 * size, plot.bottom() - 1.3 * size - 4.0, 2.2 * size - 8.0,
                           1.3 * size);
        Painter.setFont(font);
        Painter.setPen(Qt::black);
        Painter.drawText(label, Qt::AlignRight | Qt::AlignBottom, SetNames[i]);
        Painter.restore();
    }
    // Drawn after the cells, which would otherwise paint over the dividing lines.
    Painter.setPen(QPen(Qt::gray, 1.0));
    Painter.drawLine(QPointF(cell.width(), 0), QPointF(cell.width(), Size.height()));
    Painter.drawLine(QPointF(0, cell.height()), QPointF(Size.width(), cell.height()));
}

void TAnscombeWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintQuartet(painter, QSizeF(size()));
}
