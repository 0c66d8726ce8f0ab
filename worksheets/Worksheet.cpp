/*
 * Lays out a regression worksheet, or its key with the answers filled in, and returns it as the
 * bytes of an A4 PDF. WorksheetPdf opens the document through A4Pdf and runs TSheetPage without a
 * painter until the page count settles, then once more with one to draw. Within a run the title,
 * table, results and chart share a cursor, Y, that moves down the page, and a lower limit, Bottom.
 * The column texts must be made before the widths are fitted, and the widths fitted before a
 * header or row is drawn. SheetSums, the number formatters and WrappedLines supply the figures and
 * the line breaks.
 */
#include "worksheets/Worksheet.h"

#include "classchart/ChartExport.h"
#include "classchart/ClassChart.h"
#include "model/NumberEntry.h"
#include "stats/StatisticsTable.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The writer in A4Pdf is set to the same resolution, so one painter unit is one dot. Mm is then
// 300 / 25.4, about 11.8 dots, and a length in millimetres times Mm is a painter length.
constexpr double Dpi = 300.0;
constexpr double Mm = Dpi / 25.4;

// Changes each hyphen, the one in an exponent too, so it belongs last, on text that is only going
// to be shown and not read back as a number.
QString TrueMinus(QString Text) {
    return Text.replace(u'-', u'\u2212');
}

bool IsVowel(QChar C) {
    return u"aáeéěiíoóuúůyýAÁEÉĚIÍOÓUÚŮYÝ"_s.contains(C);
}

// The value as the data file reads it, padded to a fixed number of decimals where one is given.
QString DataText(double Value, char16_t Separator, int Decimals) {
    QString text = QString::fromStdU16String(FormatNumber(Value, Separator));
    // A text with an exponent is left alone, as zeros added at its end would change the exponent.
    // Padding only adds: a value with more decimals than asked for keeps them.
    if (Decimals > 0 && !text.contains(u'E')) {
        qsizetype at = text.indexOf(QChar(Separator));
        if (at < 0) {
            text += QChar(Separator);
            at = text.size() - 1;
        }
        // The difference is the number of decimals so far. "2,5" with Decimals 2 has size 3 and at
        // 1, which makes 1, so one zero is added and "2,50" ends the loop.
        while (text.size() - at - 1 < Decimals)
            text += u'0';
    }
    return TrueMinus(text);
}

// One column of the table: its symbol, the name under it, the cells and the sum as the key has
// them; Given columns show their cells on the worksheet too.
struct TColumn {
    // Cells holds one text per data item, in the order of the items. Width and NameLines stay
    // unset until FitColumns has run.
    QString Symbol, Name;
    std::vector<QString> Cells;
    QString Sum;
    bool Given = false;
    // The least width at full size; FitColumns multiplies it by Scale along with the fonts.
    double MinWidth = 17.0 * Mm;
    double Width = 0.0;
    QStringList NameLines = {};
};

// What a page shows of the sheet, laid out once and then painted, or only counted.
class TSheetPage {
public:
    // A null Painter makes the run a count only. PageCount is the number of pages assumed
    // beforehand: it decides whether room is kept at the foot and what the page numbers say.
    // Writer is needed in both cases, since the fonts are measured against it.
    TSheetPage(const TWorksheet& Sheet, TSheetKind Kind, int ShownDigits, QPdfWriter* Writer,
               QPainter* Painter, int PageCount)
        : S(Sheet), Key(Kind == TSheetKind::Key), Digits(ShownDigits), Pdf(Writer), P(Painter),
          Pages(PageCount) {}

    // Lays out and (with a painter) paints every page; returns how many there are.
    int Run();

private:
    // Only a reference, so the worksheet has to outlive the page object.
    const TWorksheet& S;
    const bool Key;
    const int Digits;
    QPdfWriter* Pdf;
    QPainter* P;
    const int Pages;
    // Page and Y only move on and are not reset at the start of Run, so each pass takes a new
    // object.
    int Page = 1;
    double Y = 0.0;
    // A4 less the 15 mm margins set in A4Pdf: 210 − 30 = 180 across and 297 − 30 = 267 down. A
    // change of the margins has to be made here as well.
    double Width = 180.0 * Mm, Bottom = 267.0 * Mm;
    double Scale = 1.0; // of the table's fonts, smaller where the values are wide
    std::vector<TColumn> Columns;

    void Text(const QRectF& Box, Qt::Alignment Flags, const QString& Text, const QFont& Font,
              QColor Colour = Qt::black);
    void Line(QPointF From, QPointF To, double Thickness = 0.25);
    void NextPage();
    void PageTop();
    void TitleBlock();
    void MakeColumns();
    void FitColumns();
    double HeaderHeight() const;
    double RowHeight() const;
    void TableHeader();
    void TableRow(std::size_t Row, bool Sums);
    void Results();
    void Chart();
    // On a worksheet the value becomes an empty text while its place on the page stays, which
    // leaves the pupil room to write.
    QString Filled(const QString& Value) const { return Key ? Value : QString(); }
};

void TSheetPage::Text(const QRectF& Box, Qt::Alignment Flags, const QString& Text, const QFont& Font,
                      QColor Colour) {
    // Without a painter nothing is drawn, but the callers still move Y by the same amounts, and so
    // the counting pass breaks pages where the painting pass will.
    if (!P)
        return;
    P->setFont(Font);
    P->setPen(Colour);
    P->drawText(Box, static_cast<int>(Flags), Text);
}

// Thickness is in millimetres, the end points in dots.
void TSheetPage::Line(QPointF From, QPointF To, double Thickness) {
    if (!P)
        return;
    P->setPen(QPen(Qt::black, Thickness * Mm));
    P->drawLine(From, To);
}

void TSheetPage::NextPage() {
    // The counting passes share the writer with the final one, so they must not add pages to it;
    // Page and Y go on in both cases.
    if (Pdf && P)
        Pdf->newPage();
    ++Page;
    Y = 0.0;
    PageTop();
}

// The code at the top of every page, so that a page that comes loose still names its sheet; the
// page's number at the bottom of a sheet of several.
void TSheetPage::PageTop() {
    const QFont code = SheetFont(12.0, true);
    if (!S.Code.isEmpty())
        Text(QRectF(0, 0, Width, 8 * Mm), Qt::AlignRight | Qt::AlignTop, u"Kód listu: %1"_s.arg(S.Code),
             code);
    if (Pages > 1)
        Text(QRectF(0, Bottom - 5 * Mm, Width, 5 * Mm), Qt::AlignHCenter | Qt::AlignBottom,
             u"strana %1 z %2"_s.arg(Page).arg(Pages), SheetFont(8.5));
    // Taken from the full height each time rather than from Bottom itself, so that repeated calls
    // do not take the 7 mm away again and again.
    Bottom = 267.0 * Mm - (Pages > 1 ? 7 * Mm : 0.0);
    // The first page keeps Y at 0, as its title stands beside the code; later pages start below
    // the 8 mm band that the code takes.
    if (Page > 1)
        Y = 10 * Mm;
}

void TSheetPage::TitleBlock() {
    const QFont title = SheetFont(16.0, true);
    // Measured against the PDF writer, not the screen, so the heights come out in the same dots as
    // Y.
    const QFontMetricsF tm(title, Pdf);
    const double codeRoom = S.Code.isEmpty() ? 0.0 : 45 * Mm;
    Text(QRectF(0, Y, Width - codeRoom, tm.height()), Qt::AlignLeft | Qt::AlignTop,
         u"Lineární regrese metodou nejmenších čtverců"_s, title);
    Y += tm.height() + 1 * Mm;
    const QFont sub = SheetFont(12.0);
    const QFontMetricsF sm(sub, Pdf);
    Text(QRectF(0, Y, Width, sm.height()), Qt::AlignLeft | Qt::AlignTop,
         Key ? u"Klíč k pracovnímu listu"_s : u"Pracovní list"_s, sub);
    Y += sm.height() + 5 * Mm;
    // Jméno takes the most room; Třída and Datum a short line each.
    const QFont body = SheetFont(10.5);
    const QFontMetricsF bm(body, Pdf);
    // Left and Right are fractions of the page's width: the first blank ends at 0.52 · 180 = 93.6
    // mm. The label uses up the start of its share and the line to write on takes the rest.
    const struct {
        QString Label;
        double Left, Right;
    } blanks[] = {{u"Jméno:"_s, 0.0, 0.52}, {u"Třída:"_s, 0.56, 0.74}, {u"Datum:"_s, 0.78, 1.0}};
    for (const auto& b : blanks) {
        const double left = b.Left * Width;
        const double label = bm.horizontalAdvance(b.Label) + 1.5 * Mm;
        Text(QRectF(left, Y, label, bm.height()), Qt::AlignLeft | Qt::AlignBottom, b.Label, body);
        Line(QPointF(left + label, Y + bm.height()), QPointF(b.Right * Width, Y + bm.height()), 0.2);
    }
    Y += bm.height() + 5 * Mm;
    const QFont note = SheetFont(9.5);
    const QFontMetricsF nm(note, Pdf);
    // The tasks named here match the blanks Results prints: through the origin there is no D, and
    // b is given as 0.
    const QString says =
        Key ? u"Hodnoty, které nevycházejí přesně, jsou zaokrouhleny na %1."_s.arg(DigitsWords(Digits))
        : S.ThroughOrigin
            ? u"Doplňte tabulku a řádek součtů Σ, spočítejte a a R² a narýsujte přímku do grafu."_s
            : u"Doplňte tabulku a řádek součtů Σ, spočítejte D, a, b a R² a narýsujte přímku do grafu."_s;
    for (const QString& line : WrappedLines(says, nm, Width)) {
        Text(QRectF(0, Y, Width, nm.height()), Qt::AlignLeft | Qt::AlignTop, line, note);
        Y += nm.height();
    }
    Y += 3 * Mm;
}

// Fills in the cells for a worksheet as well as for a key; TableRow does the hiding. FitColumns
// therefore measures the same answers for both, and the columns come out equally wide.
void TSheetPage::MakeColumns() {
    const std::size_t n = S.X.size();
    const double a = S.HasFit ? S.Fit.Slope : 0.0;
    const double b = S.HasFit && !S.ThroughOrigin ? S.Fit.Intercept : 0.0;
    const TSheetSums sums = SheetSums(S.X, S.Y);
    const char16_t sep = S.Separator;
    // A title that only repeats the symbol, as "X" over x, is dropped, so the header does not show
    // it twice.
    auto name = [](const QString& Title, const QString& Plain) {
        return Title.isEmpty() || Title.compare(Plain, Qt::CaseInsensitive) == 0 ? QString() : Title;
    };
    // The order here is relied on twice below: by the array of cells, matched by position, and by
    // the indexes 6, 7 and 8 for the sums that need the fit. A column added or moved means
    // changing all three places.
    Columns = {
        {u"i"_s, {}, {}, u"Σ"_s, true, 8 * Mm},
        {u"x"_s,
         name(S.TitleX, u"x"_s),
         {},
         ExactText(static_cast<double>(sums.X), sep, Digits),
         true,
         15 * Mm},
        {u"y"_s,
         name(S.TitleY, u"y"_s),
         {},
         ExactText(static_cast<double>(sums.Y), sep, Digits),
         true,
         15 * Mm},
        {u"x·y"_s, {}, {}, ExactText(static_cast<double>(sums.XY), sep, Digits)},
        {u"x²"_s, {}, {}, ExactText(static_cast<double>(sums.XX), sep, Digits)},
        {u"y²"_s, {}, {}, ExactText(static_cast<double>(sums.YY), sep, Digits)},
        {u"ŷ"_s, S.ThroughOrigin ? u"a·x"_s : u"a·x + b"_s, {}, {}},
        {u"e"_s, u"y − ŷ"_s, {}, {}},
        {u"e²"_s, {}, {}, {}},
    };
    // These add the unrounded values, so a printed sum can differ in its last digit from what the
    // printed cells add up to.
    long double sumYHat = 0, sumE = 0, sumAbsE = 0, sumEE = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = S.X[i], y = S.Y[i];
        const double yHat = a * x + b, e = y - yHat;
        sumYHat += yHat;
        sumE += e;
        sumAbsE += std::fabs(e);
        sumEE += static_cast<long double>(e) * e;
        const QString cells[] = {QString::number(i + 1),
                                 DataText(x, sep, S.DecimalsX),
                                 DataText(y, sep, S.DecimalsY),
                                 ExactText(x * y, sep, Digits),
                                 ExactText(x * x, sep, Digits),
                                 ExactText(y * y, sep, Digits),
                                 S.HasFit ? DigitsText(yHat, sep, Digits) : QString(),
                                 S.HasFit ? DigitsText(e, sep, Digits) : QString(),
                                 S.HasFit ? DigitsText(e * e, sep, Digits) : QString()};
        for (std::size_t c = 0; c < Columns.size(); ++c)
            Columns[c].Cells.push_back(cells[c]);
    }
    // Without a fit the last three columns keep empty cells and sums. The limit for a vanishing Σe
    // is relative to the size of the residuals: where their absolute values add up to 5, a
    // remainder of up to 5e-9 is shown as 0. Through the origin the residuals need not cancel, so
    // there the sum stays as it is.
    if (S.HasFit) {
        // With an intercept the residuals add up to zero; what the rounding leaves over is no sum a
        // pupil should copy.
        if (!S.ThroughOrigin && std::fabs(sumE) <= 1e-9L * sumAbsE)
            sumE = 0;
        Columns[6].Sum = DigitsText(static_cast<double>(sumYHat), sep, Digits);
        Columns[7].Sum = DigitsText(static_cast<double>(sumE), sep, Digits);
        Columns[8].Sum = DigitsText(static_cast<double>(sumEE), sep, Digits);
    }
}

// Every column as wide as its widest value and its longest word, the fonts smaller until the
// table fits across the page; what is left over is shared out.
void TSheetPage::FitColumns() {
    const double pad = 1.5 * Mm;
    // Each round measures everything again with smaller fonts, since text widths do not shrink
    // exactly in proportion to the size.
    for (Scale = 1.0; Scale > 0.55; Scale -= 0.05) {
        const QFontMetricsF value(SheetFont(9.5 * Scale), Pdf);
        const QFontMetricsF symbol(SheetFont(10.0 * Scale, true), Pdf);
        const QFontMetricsF nameFont(SheetFont(7.5 * Scale), Pdf);
        // Two totals: one with the columns as wide as their values need, one with room for the
        // longest word of each name too. Only the first decides whether the fonts must shrink.
        double total = 0.0, withWords = 0.0;
        for (TColumn& c : Columns) {
            double w = std::max(symbol.horizontalAdvance(c.Symbol), value.horizontalAdvance(c.Sum));
            for (const QString& cell : c.Cells)
                w = std::max(w, value.horizontalAdvance(cell));
            c.Width = std::max(c.MinWidth * Scale, w + 2 * pad);
            double word = 0.0;
            for (const QString& part : c.Name.split(u' ', Qt::SkipEmptyParts))
                word = std::max(word, nameFont.horizontalAdvance(part) + 2 * pad);
            total += c.Width;
            withWords += std::max(c.Width, word);
        }
        // The second condition accepts the smallest fonts even if the table is still too wide, so
        // that the widths and name lines get set.
        if (total <= Width || Scale < 0.6) {
            // Names get room for whole words only if that works for all columns at once; otherwise
            // the widths stay and WrappedLines breaks the words.
            if (withWords <= Width)
                for (TColumn& c : Columns) {
                    double word = 0.0;
                    for (const QString& part : c.Name.split(u' ', Qt::SkipEmptyParts))
                        word = std::max(word, nameFont.horizontalAdvance(part) + 2 * pad);
                    c.Width = std::max(c.Width, word);
                    total = withWords;
                }
            // The first column, with the row numbers, gets no share. A table of 164 mm leaves 16
            // mm, 2 mm for each of the other eight, and its right edge then falls on Width, where
            // the header and rows draw their last line.
            const double extra = std::max(0.0, Width - total) / static_cast<double>(Columns.size() - 1);
            for (std::size_t i = 1; i < Columns.size(); ++i)
                Columns[i].Width += extra;
            // Wrapped only now, because the lines depend on the final widths.
            for (TColumn& c : Columns)
                c.NameLines =
                    c.Name.isEmpty() ? QStringList() : WrappedLines(c.Name, nameFont, c.Width - 2 * pad);
            return;
        }
    }
}

// Uses the NameLines set by FitColumns. The column with the most lines sets the height for all,
// with 1 mm above the text and 1 mm below.
double TSheetPage::HeaderHeight() const {
    const QFontMetricsF symbol(SheetFont(10.0 * Scale, true), Pdf);
    const QFontMetricsF name(SheetFont(7.5 * Scale), Pdf);
    qsizetype lines = 0;
    for (const TColumn& c : Columns)
        lines = std::max(lines, c.NameLines.size());
    return symbol.height() + name.height() * static_cast<double>(lines) + 2 * Mm;
}

// The 7 mm shrink with the fonts only down to a factor of 0.85, that is to 5.95 mm, as handwriting
// does not get smaller with the print.
double TSheetPage::RowHeight() const {
    // Room to write in by hand.
    return std::max(7.0 * Mm * std::max(Scale, 0.85),
                    QFontMetricsF(SheetFont(9.5 * Scale), Pdf).height() * 1.6);
}

void TSheetPage::TableHeader() {
    const QFont symbol = SheetFont(10.0 * Scale, true);
    const QFont name = SheetFont(7.5 * Scale);
    const QFontMetricsF sm(symbol, Pdf), nm(name, Pdf);
    const double h = HeaderHeight();
    // The grey goes down first; painted later it would cover the symbols and lines. This call
    // bypasses Text and Line, so it needs its own check for a painter.
    if (P)
        P->fillRect(QRectF(0, Y, Width, h), QColor(0xEE, 0xEE, 0xEE));
    double left = 0.0;
    for (const TColumn& c : Columns) {
        double y = Y + 1 * Mm;
        Text(QRectF(left, y, c.Width, sm.height()), Qt::AlignHCenter | Qt::AlignTop, c.Symbol, symbol);
        y += sm.height();
        for (const QString& line : c.NameLines) {
            Text(QRectF(left, y, c.Width, nm.height()), Qt::AlignHCenter | Qt::AlignTop, line, name);
            y += nm.height();
        }
        // Each column draws only its left edge; the right edge of the table follows after the
        // loop.
        Line(QPointF(left, Y), QPointF(left, Y + h));
        left += c.Width;
    }
    Line(QPointF(Width, Y), QPointF(Width, Y + h));
    Line(QPointF(0, Y), QPointF(Width, Y));
    Y += h;
    Line(QPointF(0, Y), QPointF(Width, Y), 0.4);
}

// With Sums set, Row is not used as an index: Run passes the number of items there, one past the
// last cell.
void TSheetPage::TableRow(std::size_t Row, bool Sums) {
    const QFont value = SheetFont(9.5 * Scale, Sums);
    const double h = RowHeight();
    const double pad = 1.5 * Mm;
    double left = 0.0;
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TColumn& c = Columns[i];
        const QString text =
            Sums ? (i == 0 ? c.Sum : Filled(c.Sum)) : (c.Given ? c.Cells[Row] : Filled(c.Cells[Row]));
        // Numbers are set to the right, so that data padded to the same number of decimals line up
        // at the separator.
        const Qt::Alignment align = (i == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        // Black marks what the worksheet gives, blue what the pupil works out. The sums of x and y
        // are among the pupil's tasks, so they are blue although the cells above them are black.
        const bool given = i == 0 || (c.Given && !Sums);
        Text(QRectF(left + pad, Y, c.Width - 2 * pad, h), align, text, value,
             given ? QColor(Qt::black) : QColor(0x10, 0x30, 0x90));
        Line(QPointF(left, Y), QPointF(left, Y + h));
        left += c.Width;
    }
    Line(QPointF(Width, Y), QPointF(Width, Y + h));
    Y += h;
    // Only the lower edge is drawn; the upper one is left by the header or the row before.
    Line(QPointF(0, Y), QPointF(Width, Y), Sums ? 0.4 : 0.25);
}

void TSheetPage::Results() {
    const QFont body = SheetFont(10.5);
    const QFont value = SheetFont(10.5, true);
    const QFontMetricsF bm(body, Pdf);
    const char16_t sep = S.Separator;
    const TSheetSums sums = SheetSums(S.X, S.Y);
    const bool fit = S.HasFit;
    const double a = S.Fit.Slope, b = S.ThroughOrigin ? 0.0 : S.Fit.Intercept;
    // With Blank false there is no line to write on, and a Value, if there is one, is printed on
    // the worksheet as well as on the key.
    struct TBlank {
        QString Label, Value;
        bool Blank = true;
    };
    // Six entries with an intercept, five through the origin. Run reserves height for six, so an
    // entry added here needs a larger reserve there.
    std::vector<TBlank> blanks;
    blanks.push_back({u"n ="_s, QString::number(S.X.size()), false});
    if (!S.ThroughOrigin)
        blanks.push_back({u"D = n·Σx² − (Σx)² ="_s, ExactText(static_cast<double>(sums.D), sep, Digits)});
    if (S.ThroughOrigin) {
        blanks.push_back({u"a = Σxy / Σx² ="_s, fit ? DigitsText(a, sep, Digits) : QString()});
        blanks.push_back({u"b = 0 (přímka prochází počátkem)"_s, {}, false});
    } else {
        blanks.push_back({u"a = (n·Σxy − Σx·Σy) / D ="_s, fit ? DigitsText(a, sep, Digits) : QString()});
        blanks.push_back({u"b = (Σy − a·Σx) / n ="_s, fit ? DigitsText(b, sep, Digits) : QString()});
    }
    blanks.push_back(
        {u"R² = 1 − Σe² / (Σy² − (Σy)² / n) ="_s, fit ? DigitsText(S.Fit.RSquared, sep, Digits) : QString()});
    // The sign of b is written as an operator and its size follows without one: a = 2 and b = −1.5
    // give "2·x − 1,5" with a decimal comma, not "2·x + −1,5". A b of exactly 0 is left out, and
    // without a fit the line stays empty.
    QString line;
    if (fit) {
        line = DigitsText(a, sep, Digits) + u"·x"_s;
        if (!S.ThroughOrigin && b != 0.0)
            line += (b < 0 ? u" − "_s : u" + "_s) + DigitsText(std::fabs(b), sep, Digits);
    }
    blanks.push_back({u"Rovnice přímky: y ="_s, line});
    // The widest label sets one common start for the values and the lines to write on.
    double labels = 0.0;
    for (const TBlank& k : blanks)
        labels = std::max(labels, bm.horizontalAdvance(k.Label));
    const double h = bm.height() * 1.9;
    for (const TBlank& k : blanks) {
        Text(QRectF(0, Y, labels, h), Qt::AlignLeft | Qt::AlignBottom, k.Label, body);
        if (k.Blank) {
            Line(QPointF(labels + 3 * Mm, Y + h), QPointF(labels + 63 * Mm, Y + h), 0.2);
            Text(QRectF(labels + 5 * Mm, Y, 58 * Mm, h - 0.5 * Mm), Qt::AlignLeft | Qt::AlignBottom,
                 Filled(k.Value), value, QColor(0x10, 0x30, 0x90));
        } else if (!k.Value.isEmpty()) {
            Text(QRectF(labels + 5 * Mm, Y, 58 * Mm, h), Qt::AlignLeft | Qt::AlignBottom, k.Value, value);
        }
        Y += h;
    }
    Y += 4 * Mm;
}

// The points (on the key also the line), across the page in what is left of it.
void TSheetPage::Chart() {
    // As high as the rest of the page allows, but at most 0.62 of the width, which is 111.6 mm.
    const double height = std::min(Bottom - Y, Width * 0.62);
    if (!P)
        return;
    TChartView view;
    view.X = S.X;
    view.Y = S.Y;
    // The worksheet gets the points alone, since drawing the line is the pupil's task.
    view.HasFit = Key && S.HasFit;
    view.Fit = S.Fit;
    view.ThroughOrigin = S.ThroughOrigin;
    view.Separator = S.Separator;
    view.Digits = Digits;
    view.TitleX = S.TitleX.isEmpty() ? u"x"_s : S.TitleX;
    view.TitleY = S.TitleY.isEmpty() ? u"y"_s : S.TitleY;
    // The drawing area is 900 units wide with its height in the page's proportions, so both scale
    // factors below equal Width / 900 and the chart is not stretched.
    const QSizeF design(900.0, 900.0 * height / Width);
    // Saved and restored around the shift and scaling, so that neither carries over to later
    // drawing.
    P->save();
    P->translate(0.0, Y);
    P->scale(Width / design.width(), height / design.height());
    PaintClassChart(*P, view, design);
    P->restore();
}

int TSheetPage::Run() {
    PageTop();
    TitleBlock();
    MakeColumns();
    FitColumns();
    TableHeader();
    const std::size_t n = S.X.size();
    // One round more than there are items: the last prints the sums. With no items the table is
    // just the header and that row.
    for (std::size_t row = 0; row <= n; ++row) {
        // Checked before the row is drawn, so a row is not split between pages, and the header is
        // repeated above the rows that go over.
        if (Y + RowHeight() > Bottom) {
            NextPage();
            TableHeader();
        }
        TableRow(row, row == n);
    }
    Y += 5 * Mm;
    const QFontMetricsF bm(SheetFont(10.5), Pdf);
    // Six lines of 1.9 times the text height and the gap after them, as Results spaces them. The
    // block moves to the next page as a whole if it does not fit.
    const double results = bm.height() * 1.9 * 6 + 4 * Mm;
    if (Y + results > Bottom)
        NextPage();
    Results();
    // Under 70 mm the chart would be too flat to draw a line in, so it starts a new page.
    if (Bottom - Y < 70 * Mm)
        NextPage();
    Chart();
    return Page;
}

[[noreturn]] void CannotEncode() {
    throw EChartPictureError("Obrázek nelze zakódovat.");
}

} // namespace

// Summed in long double because D is the difference of two often large and close numbers, where
// rounding errors would show most.
TSheetSums SheetSums(std::span<const double> X, std::span<const double> Y) {
    TSheetSums s;
    for (std::size_t i = 0; i < X.size() && i < Y.size(); ++i) {
        const long double x = X[i], y = Y[i];
        s.X += x;
        s.Y += y;
        s.XY += x * y;
        s.XX += x * x;
        s.YY += y * y;
    }
    // n is taken from X while the loop stops at the shorter list, so both must have the same
    // length. For x = 1, 2, 3 this gives 3 · 14 − 6² = 6; with all x equal D is 0, apart from
    // rounding.
    s.D = static_cast<long double>(X.size()) * s.XX - s.X * s.X;
    return s;
}

QString DigitsWords(int Digits) {
    // Clamped first, so that the words name a number of digits within the allowed limits.
    const int d = std::clamp(Digits, MinStatisticsDigits, MaxStatisticsDigits);
    return CzechForm(static_cast<std::size_t>(d), u"%1 platnou číslici"_s, u"%1 platné číslice"_s,
                     u"%1 platných číslic"_s)
        .arg(d);
}

QString DigitsText(double Value, char16_t Separator, int Digits) {
    return TrueMinus(QString::fromStdU16String(FormatStatistic(Value, Separator, Digits)));
}

// Products of short decimals should appear whole, as a pupil gets them by hand: 2.5 · 3.7 as 9.25.
// The value is formatted with the most digits allowed; if over ten of them are significant, it is
// rounded to Digits instead.
QString ExactText(double Value, char16_t Separator, int Digits) {
    const QString full = QString::fromStdU16String(FormatStatistic(Value, Separator, MaxStatisticsDigits));
    int significant = 0;
    bool leading = true;
    for (QChar c : full) {
        if (c == u'E')
            break;
        if (!c.isDigit())
            continue;
        if (c != u'0')
            leading = false;
        // Zeros before the first other digit do not count, later ones do: "0,0125" has three
        // significant digits and "1,05" has three too. The exponent's digits are kept out by the
        // break above.
        if (!leading)
            ++significant;
    }
    return significant <= 10 ? TrueMinus(full) : DigitsText(Value, Separator, Digits);
}

namespace {

// Where Word may be broken so that its head fits Width: the head and the tail, or the word alone.
std::pair<QString, QString> BrokenWord(const QString& Word, const QFontMetricsF& M, double Width) {
    // Scanned from the right, so the longest head that fits wins. A hyphen is repeated at the
    // start of the tail, as Czech does it. The scan stops at 1 and so passes over such a repeated
    // hyphen; the tail is therefore shorter than the word, which the loop in WrappedLines needs to
    // come to an end.
    for (qsizetype i = Word.size() - 2; i >= 1; --i)
        if ((Word[i] == u'-' || Word[i] == u'/') && M.horizontalAdvance(Word.left(i + 1)) <= Width)
            return {Word.left(i + 1), (Word[i] == u'-' ? u"-"_s : QString()) + Word.mid(i + 1)};
    // Next choice, after a vowel that a consonant follows, with at least two characters on either
    // side: "teplota" gives "teplo-" and "ta", or "te-" and "plota" where there is less room.
    for (qsizetype i = Word.size() - 3; i >= 1; --i)
        if (IsVowel(Word[i]) && Word[i + 1].isLetter() && !IsVowel(Word[i + 1]) &&
            M.horizontalAdvance(Word.left(i + 1) + u'-') <= Width)
            return {Word.left(i + 1) + u'-', Word.mid(i + 1)};
    // Last resort, between any two characters. If not even one character and a hyphen fit, the
    // empty tail returned below tells the caller to give up.
    for (qsizetype i = Word.size() - 1; i >= 1; --i)
        if (M.horizontalAdvance(Word.left(i) + u'-') <= Width)
            return {Word.left(i) + u'-', Word.mid(i)};
    return {Word, QString()};
}

} // namespace

QStringList WrappedLines(const QString& Text, const QFontMetricsF& Metrics, double Width) {
    QStringList lines;
    QString current;
    // A one-letter word (v, k, s, z, a, i) never ends a line, as Czech typesetting keeps it.
    QStringList words;
    for (const QString& word : Text.split(u' ', Qt::SkipEmptyParts)) {
        // Joined with a no-break space, "v místnosti" counts as one word from here on and moves to
        // the next line together.
        if (!words.isEmpty() && words.back().size() == 1 && words.back()[0].isLetter())
            words.back() += u'\u00a0' + word;
        else
            words << word;
    }
    for (QString word : words) {
        const QString joined = current.isEmpty() ? word : current + u' ' + word;
        if (Metrics.horizontalAdvance(joined) <= Width) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        current.clear();
        // A word too wide for a line of its own is cut piece by piece; what remains starts the
        // current line, and further words may follow it. If it cannot be cut, it is left too wide
        // rather than lost.
        while (Metrics.horizontalAdvance(word) > Width) {
            auto [head, tail] = BrokenWord(word, Metrics, Width);
            if (tail.isEmpty())
                break;
            lines << head;
            word = tail;
        }
        current = word;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

// The chart's font family, so that the text and the chart on a page match.
QFont SheetFont(double Points, bool Bold) {
    QFont font(ChartFontFamily());
    font.setPointSizeF(Points);
    font.setBold(Bold);
    return font;
}

QByteArray A4Pdf(const QString& Title, const std::function<void(QPdfWriter&, QPainter&)>& Paint) {
    QByteArray bytes;
    QBuffer device(&bytes);
    if (!device.open(QIODevice::WriteOnly))
        CannotEncode();
    QPdfWriter pdf(&device);
    pdf.setTitle(Title);
    pdf.setCreator(u"regrese"_s);
    // Page size, margins and resolution come before the painter begins, as the first page is laid
    // out from them.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(static_cast<int>(Dpi));
    QPainter painter;
    if (!painter.begin(&pdf))
        CannotEncode();
    Paint(pdf, painter);
    // Ending the painter completes the PDF, so the bytes are looked at only after this and after
    // the device is closed.
    if (!painter.end())
        CannotEncode();
    device.close();
    if (bytes.isEmpty())
        CannotEncode();
    return bytes;
}

QByteArray WorksheetPdf(const TWorksheet& Sheet, TSheetKind Kind, int Digits) {
    const QString title = Kind == TSheetKind::Key ? u"Klíč k pracovnímu listu – lineární regrese"_s
                                                  : u"Pracovní list – lineární regrese"_s;
    return A4Pdf(title, [&](QPdfWriter& Pdf, QPainter& Painter) {
        // Counted first, so that every page can say how many there are; the numbers at the foot take
        // room, so a count of several is made again with them.
        int pages = 1;
        // Starting from one page, a count of 2 sets aside the foot and is made again, which may
        // push it to 3. Three rounds at most, so a count that keeps changing cannot hold things
        // up.
        for (int i = 0; i < 3; ++i) {
            // Takes the real writer for its font metrics, but a null painter, so nothing reaches
            // the document yet.
            const int counted = TSheetPage(Sheet, Kind, Digits, &Pdf, nullptr, pages).Run();
            if (counted == pages)
                break;
            pages = counted;
        }
        TSheetPage(Sheet, Kind, Digits, &Pdf, &Painter, pages).Run();
    });
}
