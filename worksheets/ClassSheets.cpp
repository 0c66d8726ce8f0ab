/*
 * Turns a list of generated sheets into one worksheet PDF each, plus a teacher's key as PDF and as
 * CSV. A sheet's place in the list gives its file name, while both keys run in order of code, so
 * sorting works on indices and leaves the list alone. No fit is stored: the worksheets and both
 * keys each compute it from the sheet's items and its Origin setting, which keeps them in
 * agreement. PrepareFolder is a separate step that reports trouble as text; WriteClassSheets does
 * not call it and signals failure by throwing.
 */
#include "worksheets/ClassSheets.h"

#include "classchart/ChartExport.h"
#include "classchart/ClassChart.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"
#include "textfile/VisibleText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// Lengths are laid out in dots at this resolution: one millimetre is 300 / 25.4, about 11.8 units.
constexpr double Dpi = 300.0;
constexpr double Mm = Dpi / 25.4;

// Returns positions instead of sorted copies, because callers still need the original index for
// the file name. Sheets with equal codes may come out in either order.
std::vector<std::size_t> ByCode(const std::vector<TSheet>& Sheets) {
    std::vector<std::size_t> order(Sheets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t A, std::size_t B) { return Sheets[A].Code < Sheets[B].Code; });
    return order;
}

QString SettingsText(const TSheetSettings& S, std::size_t Count, int Digits) {
    const QString items =
        CzechForm(static_cast<std::size_t>(S.Items), u"%1 položka"_s, u"%1 položky"_s, u"%1 položek"_s)
            .arg(S.Items);
    const QString sheets = CzechForm(Count, u"%1 list"_s, u"%1 listy"_s, u"%1 listů"_s).arg(Count);
    // The four-argument call fills %1 to %4 in one pass; the second call then fills the lowest
    // marker left, %5.
    return u"%1 · %2 na listu · %3 · %4 · zaokrouhleno na %5"_s
        .arg(sheets, items,
             S.Kind == TNumberKind::Whole ? u"x celá od 1 do 10, y s jedním desetinným místem"_s
                                          : u"x a y se dvěma desetinnými místy"_s,
             S.Origin ? u"přímka y = a·x počátkem"_s : u"přímka y = a·x + b"_s)
        .arg(DigitsWords(Digits));
}

// One block a sheet, sorted by code, on as many pages as they take.
void PaintTeacherKey(QPdfWriter& Pdf, QPainter& P, const std::vector<TSheet>& Sheets, int Digits) {
    // 180 x 267 mm is A4 less 15 mm at each edge.
    const double width = 180 * Mm, bottom = 267 * Mm;
    const QFont title = SheetFont(16, true), body = SheetFont(9.5), code = SheetFont(13, true),
                small = SheetFont(8.5);
    // Measured against the PDF device, so the heights are in the same units as Mm and not in
    // screen pixels.
    const QFontMetricsF tm(title, &Pdf), bm(body, &Pdf), cm(code, &Pdf), sm(small, &Pdf);
    double y = 0;
    P.setFont(title);
    P.drawText(QRectF(0, y, width, tm.height()), Qt::AlignLeft, u"Klíč k pracovním listům"_s);
    y += tm.height() + 1 * Mm;
    // The settings line describes the whole set by its first sheet, so an empty list has to skip
    // it.
    if (!Sheets.empty()) {
        P.setFont(body);
        for (const QString& line :
             WrappedLines(SettingsText(Sheets.front().Settings, Sheets.size(), Digits), bm, width)) {
            P.drawText(QRectF(0, y, width, bm.height()), Qt::AlignLeft, line);
            y += bm.height();
        }
    }
    y += 4 * Mm;
    // Three rows of values at 1.4 line heights, plus 3 mm for the rule and the gaps.
    const double block = 3 * bm.height() * 1.4 + 3 * Mm;
    // The code column takes 28 mm; the remaining 152 mm make four cells of 38 mm.
    const double left = 28 * Mm, cell = (width - left) / 4.0;
    // Each block takes its height; so many go on the first page below the title, so many on each
    // further one.
    const auto fits = [&](double Top) {
        // Uses the same limit as the page break in the loop below, 6 mm above the bottom for the
        // page number. The minimum of 1 also keeps the division by further from dividing by zero.
        return std::max<std::size_t>(1, static_cast<std::size_t>((bottom - 6 * Mm - Top) / block));
    };
    const std::size_t first = fits(y), further = fits(0);
    // Rounds up the pages after the first: with first = 10, further = 12 and 23 sheets it is 1 +
    // (13 + 11) / 12 = 3. The comparison comes first because the unsigned subtraction would wrap.
    const std::size_t pages =
        Sheets.size() <= first ? 1 : 1 + (Sheets.size() - first + further - 1) / further;
    std::size_t page = 1;
    for (std::size_t i : ByCode(Sheets)) {
        const TSheet& s = Sheets[i];
        // The finished page gets its number before newPage, since nothing can be drawn on it
        // afterwards.
        if (y + block > bottom - 6 * Mm) {
            P.setFont(small);
            P.drawText(QRectF(0, bottom - sm.height(), width, sm.height()), Qt::AlignHCenter,
                       u"strana %1 z %2"_s.arg(page++).arg(pages));
            Pdf.newPage();
            y = 0;
        }
        const TFitResult fit = FitOfItems(s.X, s.Y, s.Settings.Origin);
        const TSheetSums sums = SheetSums(s.X, s.Y);
        P.setPen(QPen(Qt::black, 0.25 * Mm));
        P.drawLine(QPointF(0, y), QPointF(width, y));
        y += 1.5 * Mm;
        P.setFont(code);
        P.drawText(QRectF(0, y, left, cm.height()), Qt::AlignLeft, QString::fromStdString(s.Code));
        P.setFont(small);
        // i is the place in the unsorted list, so this names the same file that WriteClassSheets
        // writes for the sheet.
        P.drawText(QRectF(0, y + cm.height(), left, sm.height()), Qt::AlignLeft,
                   QString::fromStdString(SheetFileName(i + 1)));
        const char16_t sep = u',';
        const double b = s.Settings.Origin ? 0.0 : fit.Intercept;
        // Four to a row: the count and the sums of the data, the sums of squares and D, the line.
        struct TValue {
            int Row, Column;
            QString Name, Value;
        };
        std::vector<TValue> values = {
            {0, 0, u"n"_s, QString::number(s.X.size())},
            {0, 1, u"Σx"_s, ExactText(static_cast<double>(sums.X), sep, Digits)},
            {0, 2, u"Σy"_s, ExactText(static_cast<double>(sums.Y), sep, Digits)},
            {0, 3, u"Σxy"_s, ExactText(static_cast<double>(sums.XY), sep, Digits)},
            {1, 1, u"Σx²"_s, ExactText(static_cast<double>(sums.XX), sep, Digits)},
            {1, 2, u"Σy²"_s, ExactText(static_cast<double>(sums.YY), sep, Digits)},
            {2, 0, u"a"_s, DigitsText(fit.Slope, sep, Digits)},
            {2, 1, u"b"_s, DigitsText(b, sep, Digits)},
            {2, 2, u"R²"_s, DigitsText(fit.RSquared, sep, Digits)},
        };
        // D is listed only for a line with an intercept; for a line through the origin its cell
        // stays empty.
        if (!s.Settings.Origin)
            values.push_back({1, 3, u"D"_s, ExactText(static_cast<double>(sums.D), sep, Digits)});
        P.setFont(body);
        for (const TValue& v : values) {
            const double x = left + cell * v.Column;
            const double row = y + bm.height() * 1.4 * v.Row;
            P.drawText(QRectF(x, row, cell - 2 * Mm, bm.height() * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                       v.Name + u" = "_s + v.Value);
        }
        // The 1.5 mm below the rule is already added, so a block advances y by exactly block, as
        // the page count assumes.
        y += block - 1.5 * Mm;
    }
    // The loop numbers a page only when leaving it, so the last one is done here. A key of a
    // single page carries no number.
    if (pages > 1) {
        P.setFont(small);
        P.drawText(QRectF(0, bottom - sm.height(), width, sm.height()), Qt::AlignHCenter,
                   u"strana %1 z %2"_s.arg(page).arg(pages));
    }
}

} // namespace

namespace {

std::filesystem::path FolderPath(const std::string& Folder) {
#ifdef _WIN32
    // The program's names are UTF-8; Windows' narrow paths are the ANSI code page.
    return std::filesystem::path(std::u8string(Folder.begin(), Folder.end()));
#else
    return std::filesystem::path(Folder);
#endif
}

} // namespace

std::string PrepareFolder(const std::string& Folder) {
    const std::filesystem::path path = FolderPath(Folder);
    std::error_code error;
    // This overload reports through error instead of throwing. A missing path passes both tests
    // below and goes on to be created.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return {};
    if (std::filesystem::exists(status))
        return "Složka \"" + ShownPath(Folder) + "\" nelze použít. Není to složka";
    // Only the last folder is made: a mistyped path should not grow a tree of folders.
    const std::filesystem::path parent = path.has_relative_path() ? path.parent_path() : path;
    // A bare name such as "listy" has an empty parent, meaning the current folder, and needs no
    // check.
    if (!parent.empty() && !std::filesystem::is_directory(parent, error))
        return "Složku \"" + ShownPath(Folder) + "\" nelze vytvořit. Složka, ve které má být, neexistuje";
    // False without an error means the folder already exists, for instance made since the check
    // above, and counts as success.
    if (!std::filesystem::create_directory(path, error) && error)
        return "Složku \"" + ShownPath(Folder) + "\" nelze vytvořit. " + error.message();
    return {};
}

// Fit must come from this sheet's own items; it is stored unchecked. The decimals match
// SettingsText: 0 for x and 1 for y with whole numbers, otherwise 2 for both.
TWorksheet SheetWorksheet(const TSheet& Sheet, const TFitResult& Fit) {
    TWorksheet w;
    w.X = Sheet.X;
    w.Y = Sheet.Y;
    w.ThroughOrigin = Sheet.Settings.Origin;
    w.HasFit = true;
    w.Fit = Fit;
    w.DecimalsX = Sheet.Settings.Kind == TNumberKind::Whole ? 0 : 2;
    w.DecimalsY = Sheet.Settings.Kind == TNumberKind::Whole ? 1 : 2;
    w.Code = QString::fromStdString(Sheet.Code);
    return w;
}

QByteArray TeacherKeyPdf(const std::vector<TSheet>& Sheets, int Digits) {
    return A4Pdf(u"Klíč k pracovním listům – lineární regrese"_s,
                 [&](QPdfWriter& Pdf, QPainter& P) { PaintTeacherKey(Pdf, P, Sheets, Digits); });
}

// Semicolons separate the fields because the numbers use a decimal comma. Unlike the PDF key, it
// takes no Digits and does no rounding to them. An empty list gives just the header row.
std::string TeacherKeyCsv(const std::vector<TSheet>& Sheets) {
    std::string text = "kod;n;a;b;R2\r\n";
    for (std::size_t i : ByCode(Sheets)) {
        const TSheet& s = Sheets[i];
        const TFitResult fit = FitOfItems(s.X, s.Y, s.Settings.Origin);
        text += s.Code + ';' + std::to_string(s.X.size()) + ';' + EncodeUtf8(FormatNumber(fit.Slope, u',')) +
                ';' + EncodeUtf8(FormatNumber(fit.Intercept, u',')) + ';' +
                EncodeUtf8(FormatNumber(fit.RSquared, u',')) + "\r\n";
    }
    return text;
}

// Pads to at least two digits: 7 gives list-07.pdf, 100 gives list-100.pdf. Even a 20-digit index
// needs only 30 bytes with the terminator.
std::string SheetFileName(std::size_t Index) {
    char name[32];
    std::snprintf(name, sizeof name, "list-%02zu.pdf", Index);
    return name;
}

// Files are written one after another, so a failure leaves the earlier ones in place. An empty
// Folder means the current one.
void WriteClassSheets(const std::string& Folder, const std::vector<TSheet>& Sheets, int Digits) {
    std::string prefix = Folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    // Each file made whole in memory first, then saved; a page that cannot be made is named by its file.
    auto write = [&](const std::string& Name, const auto& Make) {
        QByteArray bytes;
        try {
            bytes = Make();
        } catch (const EChartPictureError& e) {
            // Rethrown as the file error type, so the message carries the file's name along with
            // the cause.
            throw ETextFileError(FileMessage(prefix + Name, "nelze uložit", e.what()));
        }
        // The view does not own the data; bytes lives until the write returns. The explicit size
        // keeps zero bytes inside the PDF.
        WriteFileAtomically(prefix + Name,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    };
    for (std::size_t i = 0; i < Sheets.size(); ++i)
        write(SheetFileName(i + 1), [&] {
            const TFitResult fit = FitOfItems(Sheets[i].X, Sheets[i].Y, Sheets[i].Settings.Origin);
            return WorksheetPdf(SheetWorksheet(Sheets[i], fit), TSheetKind::Worksheet, Digits);
        });
    write("klic.pdf", [&] { return TeacherKeyPdf(Sheets, Digits); });
    WriteFileAtomically(prefix + "klic.csv", TeacherKeyCsv(Sheets));
}
