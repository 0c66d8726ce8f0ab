// Files as a teacher expects them: saving keeps the file's column names and writes to the file
// again, the side windows' titles name it, and the shipped examples open as a file opens and hold
// the published values.
#include "tests/commands/CommandTest.h"

#include "app/chartwindow/ChartWindow.h"
#include "app/exampleswindow/AnscombeWindow.h"
#include "app/exampleswindow/ExamplesWindow.h"
#include "app/shared/DataPaths.h"
#include "app/shared/ItemFiles.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>

#include <cmath>
#include <numeric>

namespace {

using namespace Qt::StringLiterals;

// Opens, saves and undoes item files through the main window and checks the files on disk, the
// dialogs recorded on the way and what the side windows show. The window tests stand on one
// fixture, which copies the example files into the test's own folder, where a test can compare
// them before and after a save. The data tests need no window: they read the examples straight
// from the texts folder and compare numbers. ItemList and the document are shared state, so a test
// changes them through one window and reads the effect in another or in ItemList itself.
const QString Examples = QStringLiteral(REGRESE_TEXTS_DIR) + u"/priklady"_s;

class TExamplesTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        // QFile::copy creates no folders, so this one has to exist before the loop.
        QDir(Path({})).mkdir(u"priklady"_s);
        // QFile::copy also refuses to replace an existing file, so the copy relies on an empty
        // target folder.
        for (const QString& name : QDir(Examples).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(Examples + u'/' + name, Path(u"priklady/"_s + name)));
        // The tests type and compare numbers with a point, such as "58.5".
        Form().DecimalSeparator = u'.';
    }
    // A file that cannot be opened gives a text no item file holds, so a comparison with expected
    // content fails visibly instead of matching an empty file.
    QByteArray Read(const QString& Name) const {
        QFile file(Path(Name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    TExamplesWindow& OpenExamples() {
        Form().ExamplesClick();
        return *SideWindow<TExamplesWindow>();
    }
};

TEST_F(TExamplesTest, SaveKeepsTheHeaderAndWritesToTheFileAgain) {
    // Semicolons go in and commas come out: a save keeps the column names, not the separator, so
    // "180;75" returns as "180,75".
    WriteFile(u"mereni.csv"_s, "výška (cm);hmotnost (kg)\r\n180;75\r\n");
    Form().OpenItemsFile(Path(u"mereni.csv"_s), false);
    AddTyped(u"165"_s, u"58.5"_s);
    // The list still belongs to mereni.csv, so this save writes there without a dialog; the empty
    // list of boxes proves it.
    Entry(u"Uložit položky"_s)->trigger();
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Read(u"mereni.csv"_s), QByteArray("výška (cm),hmotnost (kg)\r\n180,75\r\n165,58.5\r\n"));
    EXPECT_FALSE(Document().Modified());

    // "Jako…" asks, offering the file's name, and goes on with the new file.
    Dialogs.FileName = Path(u"kopie.csv"_s);
    Entry(u"Uložit položky jako…"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.OfferedName, u"mereni.csv"_s);
    // The content of mereni.csv was checked above, so this equality cannot come from two missing
    // files.
    EXPECT_EQ(Read(u"kopie.csv"_s), Read(u"mereni.csv"_s));
    EXPECT_EQ(Document().FileName(), Path(u"kopie.csv"_s));
    EXPECT_EQ(Entry(u"Uložit položky jako…"_s)->shortcut().toString(), u"Ctrl+Shift+S"_s);
}

// Once an open is undone the list is no longer the file's: a save asks rather than writing the
// other list into it, and a redo does not take the file back either.
TEST_F(TExamplesTest, AnUndoneOpenLeavesTheFile) {
    // The two files differ in their first x, 1 and 3, so X[1], the first item, tells which list is
    // showing.
    WriteFile(u"prvni.csv"_s, "x;y\r\n1;2\r\n");
    WriteFile(u"druhy.csv"_s, "x;y\r\n3;4\r\n");
    Form().OpenItemsFile(Path(u"prvni.csv"_s), false);
    Form().OpenItemsFile(Path(u"druhy.csv"_s), false);
    Form().UndoClick();
    EXPECT_EQ(ItemList.X[1], 1.0);
    // The items of prvni.csv are back, but neither file's name comes back with them.
    EXPECT_TRUE(Document().FileName().isEmpty());
    Form().RedoClick();
    EXPECT_EQ(ItemList.X[1], 3.0);
    EXPECT_TRUE(Document().FileName().isEmpty());
    Form().UndoClick();
    // The list now holds the first file's row (1; 2). Written silently into druhy.csv it would
    // destroy (3; 4), which the last check rules out.
    Form().SaveItemsClick(); // cancelled
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::SaveFile);
    EXPECT_EQ(Read(u"druhy.csv"_s), QByteArray("x;y\r\n3;4\r\n"));
}

TEST_F(TExamplesTest, SideWindowsNameTheFileAndMarkUnsavedItems) {
    Form().ChartWindowClick();
    Form().ItemTableClick();
    Form().StatisticsClick();
    // Each window is paired with its title without a file; the tail for the file and the star is
    // added by the check.
    const std::pair<QWidget*, QString> windows[] = {
        {SideWindow<TChartWindow>(), u"Graf regrese"_s},
        {SideWindow<TItemTableWindow>(), u"Tabulka položek"_s},
        {SideWindow<TStatisticsWindow>(), u"Statistika regrese"_s}};
    const auto expect = [&](const QString& Tail) {
        for (const auto& [window, name] : windows)
            EXPECT_EQ(window->windowTitle(), name + Tail);
    };
    // With no file open the titles have no tail at all.
    expect({});
    WriteFile(u"mereni.csv"_s, "x;y\r\n1;2\r\n");
    Form().OpenItemsFile(Path(u"mereni.csv"_s), false);
    expect(u" – mereni.csv"_s);
    // An added item is unsaved and brings the star; the save below takes it away and keeps the
    // name.
    AddTyped(u"2"_s, u"3"_s);
    expect(u" – mereni.csv *"_s);
    Form().SaveItemsClick();
    expect(u" – mereni.csv"_s);
    // The main window keeps its own caption.
    EXPECT_EQ(Form().windowTitle(), u"Lineární regrese"_s);
}

TEST_F(TExamplesTest, AnExampleOpensAsOneUndoStepAndIsNeverOverwritten) {
    AddWorkedItems();
    TExamplesWindow& window = OpenExamples();
    // Four sets of the quartet and five others, in the order of the file names, so row 4 is
    // 05-cars.csv.
    ASSERT_EQ(window.List->count(), 9);
    EXPECT_EQ(window.List->item(0)->text(), u"Anscombeho kvartet I"_s);
    window.List->setCurrentRow(4);
    EXPECT_TRUE(window.Story->toPlainText().contains(u"\n\nZdroj: Ezekiel, M. (1930)"_s));
    // The counts of boxes below start from here; the question is then box 0 and the save dialog
    // box 1.
    Dialogs.Boxes.clear();
    window.OpenButton->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Nahradit 3 položky obsahem souboru „05-cars.csv“?"_s);
    EXPECT_EQ(ItemList.Count, 50);
    EXPECT_EQ(Document().TitleX(), u"rychlost (mph)"_s);
    // The last of the opened items becomes the current one.
    EXPECT_EQ(Form().Controls().Edit1->text(), u"50 z 50"_s);
    EXPECT_FALSE(Document().Modified());

    // Saving goes to a file of the user's.
    const QByteArray shipped = Read(u"priklady/05-cars.csv"_s);
    Form().SaveItemsClick();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::SaveFile);
    EXPECT_EQ(Dialogs.OfferedName, u"05-cars.csv"_s);
    EXPECT_EQ(Read(u"priklady/05-cars.csv"_s), shipped);

    // Replacing three items by fifty is a single step, so one undo brings back the three with
    // their values.
    EXPECT_EQ(Document().UndoName(), u"Otevřít položky"_s);
    Form().UndoClick();
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(ItemList.Y[3], 5.0);
}

TEST_F(TExamplesTest, NoAnswerKeepsTheItems) {
    AddWorkedItems();
    Dialogs.Answer = false;
    // A refused open must leave no step behind, so the name of the next undo has to stay the same
    // as well as the items.
    const QString undo = Document().UndoName();
    OpenExamples().OpenChosen();
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(Document().UndoName(), undo);
}

// The quartet's four cells share their axes and each shows its own set's line, all but equal.
TEST_F(TExamplesTest, QuartetCellsShareTheirAxes) {
    OpenExamples().QuartetButton->click();
    auto* quartet = SideWindow<TAnscombeWindow>();
    ASSERT_NE(quartet, nullptr);
    // A quarter of the 1000 × 760 picture painted below.
    const QSizeF cell(500, 380);
    const TChartView first = quartet->CellView(0, cell);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TChartView view = quartet->CellView(i, cell);
        ASSERT_EQ(view.X.size(), 11u);
        EXPECT_EQ(view.FixedX->Min, first.FixedX->Min);
        EXPECT_EQ(view.FixedX->Max, first.FixedX->Max);
        EXPECT_EQ(view.FixedY->Min, first.FixedY->Min);
        EXPECT_EQ(view.FixedY->Max, first.FixedY->Max);
        // The common axes must reach the extremes of all the sets: x = 4 in the first three, x =
        // 19 in the fourth and y = 12.74 in the third.
        EXPECT_LE(first.FixedX->Min, 4.0);
        EXPECT_GE(first.FixedX->Max, 19.0);
        EXPECT_GE(first.FixedY->Max, 12.74);
        // The tolerances just admit the third set, which lies farthest off: its slope is 54.97 /
        // 110 ≈ 0.4997 and its intercept 7.5 − 9 · 0.4997 ≈ 3.0025.
        EXPECT_NEAR(view.Fit.Slope, 0.5, 5e-4);
        EXPECT_NEAR(view.Fit.Intercept, 3.0, 3e-3);
        EXPECT_EQ(view.TitleX, u"x%1"_s.arg(i + 1));
    }
    // Painted: every cell has its markers (green) within its own quarter.
    QImage picture(1000, 760, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&picture);
        quartet->PaintQuartet(painter, QSizeF(picture.size()));
    }
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            // The scan of a cell stops at its first pixel that is neither the white ground nor
            // black, so black axes or text alone do not count as markers.
            bool ink = false;
            for (int y = cy * 380; y < cy * 380 + 380 && !ink; ++y)
                for (int x = cx * 500; x < cx * 500 + 500 && !ink; ++x)
                    ink = picture.pixelColor(x, y) != Qt::white && picture.pixelColor(x, y) != Qt::black;
            EXPECT_TRUE(ink) << cx << "," << cy;
        }
}

// Reads the file without the window or ItemList; the rows therefore count from 0 here, not from 1.
TDataItems Example(const char* Name) {
    return ReadDataFile(LocalName(Examples + u'/' + QString::fromLatin1(Name)), MaxItems);
}

// Anscombe's table, as the 1973 paper prints it.
TEST(ExampleData, AnscombesQuartetIsThePublishedTable) {
    // The first three sets share these x values in this order. Whole vectors are compared exactly,
    // so a changed order of rows fails too.
    const std::vector<double> x = {10, 8, 13, 9, 11, 14, 6, 4, 12, 7, 5};
    struct Case {
        const char* File;
        std::vector<double> X, Y;
    } const cases[] = {
        {"01-anscombe-1.csv", x, {8.04, 6.95, 7.58, 8.81, 8.33, 9.96, 7.24, 4.26, 10.84, 4.82, 5.68}},
        {"02-anscombe-2.csv", x, {9.14, 8.14, 8.74, 8.77, 9.26, 8.10, 6.13, 3.10, 9.13, 7.26, 4.74}},
        {"03-anscombe-3.csv", x, {7.46, 6.77, 12.74, 7.11, 7.81, 8.84, 6.08, 5.39, 8.15, 6.42, 5.73}},
        {"04-anscombe-4.csv",
         {8, 8, 8, 8, 8, 8, 8, 19, 8, 8, 8},
         {6.58, 5.76, 7.71, 8.84, 8.47, 7.04, 5.25, 12.50, 5.56, 7.91, 6.89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const TDataItems items = Example(c.File);
        EXPECT_EQ(items.X, c.X);
        EXPECT_EQ(items.Y, c.Y);
    }
}

// The other sets: their size, first and last rows and sums, as R's datasets package holds them.
TEST(ExampleData, EverySetHoldsItsSourcesValues) {
    // The first and last rows fix the ends and the order; the sums catch a changed value in
    // between.
    struct Case {
        const char* File;
        std::size_t Count;
        double FirstX, FirstY, LastX, LastY, SumX, SumY;
        const char16_t* TitleY;
    } const cases[] = {
        {"05-cars.csv", 50, 4, 2, 25, 85, 770, 2149, u"brzdná dráha (ft)"},
        {"06-women.csv", 15, 58, 115, 72, 164, 975, 2051, u"hmotnost (lb)"},
        {"07-faithful.csv", 272, 3.6, 79, 4.467, 74, 948.677, 19284, u"čekání na další (min)"},
        {"08-pressure.csv", 19, 0, 0.0002, 360, 806, 3420, 2362.3974, u"tlak par rtuti (mmHg)"},
        {"09-trees.csv", 31, 8.3, 10.3, 20.6, 77, 410.7, 935.3, u"objem dřeva (ft³)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const TDataItems items = Example(c.File);
        // Stops here on a wrong size, because front() and back() of an empty vector are undefined.
        ASSERT_EQ(items.X.size(), c.Count);
        EXPECT_EQ(items.X.front(), c.FirstX);
        EXPECT_EQ(items.Y.front(), c.FirstY);
        EXPECT_EQ(items.X.back(), c.LastX);
        EXPECT_EQ(items.Y.back(), c.LastY);
        // Decimals such as 3.6 have no exact binary form, so the sums are compared with a small
        // tolerance, unlike the single values.
        EXPECT_NEAR(std::accumulate(items.X.begin(), items.X.end(), 0.0), c.SumX, 1e-9);
        EXPECT_NEAR(std::accumulate(items.Y.begin(), items.Y.end(), 0.0), c.SumY, 1e-9);
        EXPECT_EQ(items.TitleY, c.TitleY);
    }
}

} // namespace
namespace {

// Nothing of the old items stays in the side windows once they are all removed.
TEST_F(TExamplesTest, RemoveAllLeavesTheSideWindowsEmpty) {
    AddWorkedItems();
    Form().ChartWindowClick();
    Form().ItemTableClick();
    Form().StatisticsClick();
    auto* stats = SideWindow<TStatisticsWindow>();
    stats->PredictionX->setText(u"2"_s);
    // setText does not send returnPressed, so the test sends it to have the prediction computed.
    emit stats->PredictionX->returnPressed();
    // The prediction and the count must be filled first; otherwise the checks for "---" below
    // would pass without anything having been cleared.
    ASSERT_NE(stats->PredictionY->text(), u"---"_s);
    ASSERT_EQ(stats->Table->item(0, 1)->text(), u"3"_s);
    Document().RemoveAll();
    // Lets updates still waiting in the event queue run before the windows are read.
    QCoreApplication::processEvents();
    for (int r = 0; r < stats->Table->rowCount(); ++r)
        EXPECT_EQ(stats->Table->item(r, 1)->text(), u"---"_s)
            << stats->Table->item(r, 0)->text().toStdString();
    for (const QLabel* value : {stats->PredictionY, stats->PredictionCi, stats->PredictionPi})
        EXPECT_EQ(value->text(), u"---"_s);
    EXPECT_EQ(stats->ResidualTable->model()->rowCount(), 0);
    const TChartView chart = SideWindow<TChartWindow>()->View();
    EXPECT_FALSE(chart.HasFit);
    EXPECT_TRUE(chart.X.empty());
    EXPECT_EQ(SideWindow<TItemTableWindow>()->Model()->rowCount(), 0);
}

} // namespace
