// The worksheet and its key as a teacher prints them, read back by poppler: every blank, every
// name whole, the values of the key at the digits asked for; and a class's files.
#include "worksheets/Worksheet.h"
#include "worksheets/ClassSheets.h"

#include "classchart/ClassChart.h"
#include "tests/classchart/GuiApplication.h"
#include "tests/classchart/RunTool.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(WorksheetText, LinesFitTheirWidthAndKeepEveryLetter) {
    QFont font(ChartFontFamily());
    font.setPixelSize(20);
    const QFontMetricsF m(font);
    struct Case {
        QString Text;
        double Width;
    } const cases[] = {
        {u"výška postavy v centimetrech"_s, 80},
        {u"hmotnost (kg)"_s, 60},
        {u"nejnepravděpodobnější"_s, 70},     // broken after a vowel, with a hyphen
        {u"dvaadvacetiletý-pětiletý"_s, 120}, // at its own hyphen, written again below
        {u"Ů"_s, 5},                          // too narrow for one letter: whole
        {u"x"_s, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QStringList lines = WrappedLines(c.Text, m, c.Width);
        ASSERT_FALSE(lines.isEmpty());
        QString letters;
        for (const QString& line : lines) {
            if (line.size() > 1) {
                EXPECT_LE(m.horizontalAdvance(line), c.Width) << line.toStdString();
            }
            letters += line;
        }
        letters.remove(u'-').remove(u' ').remove(u'\u00a0');
        EXPECT_EQ(letters, QString(c.Text).remove(u'-').remove(u' '));
    }
    EXPECT_EQ(WrappedLines(u"dvaadvacetiletý-pětiletý"_s, m, 170).value(1), u"-pětiletý"_s);
    const QStringList preposition =
        WrappedLines(u"výška postavy v centimetrech"_s, m, m.horizontalAdvance(u"výška postavy v"_s));
    EXPECT_EQ(preposition, QStringList({u"výška postavy"_s, u"v\u00a0centimetrech"_s}));
}

TEST(WorksheetText, ExactValuesInFullOthersAtTheirDigits) {
    struct Case {
        double Value;
        int Digits;
        QString Exact, Rounded;
    } const cases[] = {
        {2.37 * 5.12, 4, u"12,1344"_s, u"12,13"_s},
        {-2.5, 4, u"\u22122,5"_s, u"\u22122,5"_s},
        {1.0 / 3.0, 4, u"0,3333"_s, u"0,3333"_s},
        {1234567.891, 3, u"1234567,891"_s, u"1,23E6"_s},
        {0.0, 5, u"0"_s, u"0"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExactText(c.Value, u',', c.Digits), c.Exact) << c.Value;
        EXPECT_EQ(DigitsText(c.Value, u',', c.Digits), c.Rounded) << c.Value;
    }
}

class TWorksheetTest : public ::testing::Test {
protected:
    // The PDF's text, laid out as on the page.
    QString TextOf(const QByteArray& Pdf, const QString& Name) {
        const QString path = Folder.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Pdf);
        file.close();
        Info = RunTool(QStringLiteral(REGRESE_PDFINFO), {path});
        return RunTool(QStringLiteral(REGRESE_PDFTOTEXT), {u"-layout"_s, path, u"-"_s});
    }
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "poppler reads the pages back: Linux tools";
#endif
        if (QStringLiteral(REGRESE_PDFTOTEXT).isEmpty() || QStringLiteral(REGRESE_PDFINFO).isEmpty())
            GTEST_FAIL() << "pdftotext or pdfinfo missing: run scripts/install-deps.sh";
    }
    QTemporaryDir Folder;
    QString Info;
};

// The worksheet has the blanks and the names, and none of the key's values; the key has them at
// the digits asked for, the columns headed by the file's names, nothing cut.
TEST_F(TWorksheetTest, WorksheetAndKeyOfNamedColumns) {
    const std::vector<double> x = {150, 160, 170, 180, 190}, y = {50, 57.5, 63, 72, 80.5};
    TWorksheet sheet;
    sheet.X = x;
    sheet.Y = y;
    sheet.TitleX = u"výška postavy v centimetrech"_s;
    sheet.TitleY = u"hmotnost (kg)"_s;
    sheet.HasFit = true;
    sheet.Fit = FitOfItems(x, y, false);
    sheet.Code = u"7K2-Q9M"_s;
    const QString blank = TextOf(WorksheetPdf(sheet, TSheetKind::Worksheet, 4), u"list.pdf"_s);
    EXPECT_TRUE(Info.contains(QRegularExpression(u"Pages: +1\\n"_s))) << Info.toStdString();
    EXPECT_TRUE(Info.contains(u"(A4)"_s));
    const QString key = TextOf(WorksheetPdf(sheet, TSheetKind::Key, 4), u"klic.pdf"_s);
    const QString slope = DigitsText(sheet.Fit.Slope, u',', 4), r2 = DigitsText(sheet.Fit.RSquared, u',', 4);
    ASSERT_EQ(slope, u"0,755"_s);
    for (const QString& both : {u"Jméno:"_s, u"Třída:"_s, u"Datum:"_s, u"Kód listu: 7K2-Q9M"_s, u"výška"_s,
                                u"centimetrech"_s, u"hmotnost (kg)"_s, u"x·y"_s, u"D = n·Σx² − (Σx)²"_s,
                                u"57,5"_s, u"R² = 1 − Σe² / (Σy² − (Σy)² / n)"_s}) {
        EXPECT_TRUE(blank.contains(both)) << both.toStdString() << "\n" << blank.toStdString();
        EXPECT_TRUE(key.contains(both)) << both.toStdString();
    }
    // Σx, Σxy and D exactly; a, b and R² at four digits.
    for (const QString& filled : {u"850"_s, u"55665"_s, u"145500"_s, u"5000"_s, u"−63,75"_s, u"0,9936"_s,
                                  slope, r2, u"na 4 platné číslice"_s, u"Klíč k pracovnímu listu"_s}) {
        EXPECT_TRUE(key.contains(filled)) << filled.toStdString() << "\n" << key.toStdString();
        EXPECT_FALSE(blank.contains(filled)) << filled.toStdString();
    }
    EXPECT_TRUE(blank.contains(u"Pracovní list"_s));
}

// Many items go on as many pages as they need, each row whole, the pages numbered.
TEST_F(TWorksheetTest, ManyItemsGoOnToFurtherPages) {
    std::vector<double> x, y;
    for (int i = 1; i <= 120; ++i) {
        x.push_back(i * 0.125);
        y.push_back(i * 0.25 + (i % 7));
    }
    TWorksheet sheet;
    sheet.X = x;
    sheet.Y = y;
    sheet.HasFit = true;
    sheet.Fit = FitOfItems(x, y, false);
    const QString key = TextOf(WorksheetPdf(sheet, TSheetKind::Key, 3), u"mnoho.pdf"_s);
    const QRegularExpressionMatch pages = QRegularExpression(u"Pages: +(\\d+)\\n"_s).match(Info);
    ASSERT_TRUE(pages.hasMatch()) << Info.toStdString();
    const int n = pages.captured(1).toInt();
    EXPECT_GE(n, 4);
    for (int p = 1; p <= n; ++p)
        EXPECT_TRUE(key.contains(u"strana %1 z %2"_s.arg(p).arg(n))) << p;
    // The last row, and its x exactly as the data have it.
    EXPECT_TRUE(key.contains(QRegularExpression(u"\\b120 +15 +"_s))) << key.toStdString();
}

// A class's files: a sheet per pupil, the key as PDF and as CSV, one row a sheet sorted by code.
TEST_F(TWorksheetTest, ClassFilesWithTheKeySortedByCode) {
    const std::vector<TSheet> sheets = MakeClass(12, 5, TSheetSettings{6, TNumberKind::Measured, true});
    const std::string folder = QFile::encodeName(Folder.path()).toStdString();
    WriteClassSheets(folder, sheets, 4);
    for (std::size_t i = 1; i <= sheets.size(); ++i) {
        const QString text = TextOf(
            [&] {
                QFile f(Folder.filePath(QString::fromStdString(SheetFileName(i))));
                EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << i;
                return f.readAll();
            }(),
            u"copy.pdf"_s);
        EXPECT_TRUE(text.contains(QString::fromStdString(sheets[i - 1].Code))) << i;
        EXPECT_TRUE(text.contains(u"b = 0 (přímka prochází počátkem)"_s));
    }
    QFile csv(Folder.filePath(u"klic.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0], u"kod;n;a;b;R2"_s);
    for (qsizetype i = 2; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1], rows[i]);
    EXPECT_TRUE(rows[1].contains(
        QRegularExpression(u"^[2-9A-HJ-NP-Z]{3}-[2-9A-HJ-NP-Z]{3};6;-?\\d+,\\d+;0;0,\\d+$"_s)))
        << rows[1].toStdString();
    QFile keyFile(Folder.filePath(u"klic.pdf"_s));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QString key = TextOf(keyFile.readAll(), u"klic-copy.pdf"_s);
    for (const TSheet& s : sheets)
        EXPECT_TRUE(key.contains(QString::fromStdString(s.Code))) << s.Code;
    EXPECT_TRUE(key.contains(u"Klíč k pracovním listům"_s));
    EXPECT_TRUE(key.contains(u"12 listů · 6 položek na listu"_s)) << key.toStdString();
    // Forty sheets take four pages, each numbered out of four.
    const std::vector<TSheet> many = MakeClass(40, 5, TSheetSettings{});
    const QString longKey = TextOf(TeacherKeyPdf(many, 4), u"klic-40.pdf"_s);
    EXPECT_TRUE(Info.contains(QRegularExpression(u"Pages: +4\\n"_s))) << Info.toStdString();
    for (int p = 1; p <= 4; ++p)
        EXPECT_TRUE(longKey.contains(u"strana %1 z 4"_s.arg(p))) << p;
}

} // namespace
