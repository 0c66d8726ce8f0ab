// Every window follows a change made in any other: the main window, the class chart, the
// statistics and the table all show the document, and none of them reads another.
#include "tests/commands/CommandTest.h"

#include "app/chartwindow/ChartWindow.h"
#include "app/shared/DataPaths.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "chart/Shown.h"
#include "model/ItemList.h"

#include <QComboBox>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

class TFollowTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        AddWorkedItems();
        Form().ChartWindowClick();
        Form().ItemTableClick();
        Form().StatisticsClick();
    }
    TChartWindow& Chart() { return *SideWindow<TChartWindow>(); }
    TItemTableWindow& Table() { return *SideWindow<TItemTableWindow>(); }
    TStatisticsWindow& Statistics() { return *SideWindow<TStatisticsWindow>(); }
    QString Cell(int Row, int Column) { return Table().Model()->index(Row, Column).data().toString(); }
    QString Slope() {
        const QTableWidget& table = *Statistics().Table;
        for (int i = 0; i < table.rowCount(); ++i)
            if (table.item(i, 0)->text() == u"Směrnice a"_s)
                return table.item(i, 1)->text();
        return {};
    }
};

// Whichever window changes item 2, the others show (2; 9) and the new line.
TEST_F(TFollowTest, EveryWindowFollowsAChangeMadeInAnother) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
    } const cases[] = {
        {"the main window's Save",
         [this] {
             Form().Controls().BitBtn2->click();
             Form().Controls().Edit2->setText(u"9"_s);
             Form().Controls().Button2->click();
         }},
        {"a cell of the table",
         [this] { Table().Model()->setData(Table().Model()->index(1, TItemTableModel::YColumn), u"9"_s); }},
        {"a point dragged in the class chart",
         [this] {
             Chart().resize(800, 600);
             const TChartGeometry g = Chart().Geometry();
             Chart().Press(QPointF(g.PixelX(2.0), g.PixelY(3.0)));
             Chart().MoveTo(QPointF(g.PixelX(2.0), g.PixelY(9.0)));
             Chart().Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Document().SaveItem(2, 2.0, 3.0);
        Document().SetCurrent(3);
        c.Change();
        ASSERT_NEAR(ItemList.Y[2], 9.0, 0.2);
        EXPECT_EQ(ItemList.X[2], 2.0);
        EXPECT_EQ(ItemList.Current, 2);
        const QString y = Shown(ItemList.Y[2], u'.');
        const QString a = Form().Controls().Edit3->text();
        EXPECT_EQ(a, Shown(FitResult.Slope, u'.'));
        EXPECT_EQ(Form().Controls().Edit1->text(), u"2 z 3"_s);
        EXPECT_EQ(Form().Controls().Edit2->text(), y);
        EXPECT_EQ(Cell(1, TItemTableModel::YColumn), y);
        EXPECT_EQ(Table().View()->currentIndex().row(), 1);
        EXPECT_EQ(Chart().View().Y[1], ItemList.Y[2]);
        EXPECT_EQ(Chart().View().Current, 1);
        EXPECT_EQ(Slope(), a);
        EXPECT_EQ(Chart().View().Fit.Slope, FitResult.Slope);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// The level chosen in the statistics window is the class chart's too; the main window's mode is
// every window's.
TEST_F(TFollowTest, LevelAndModeAreTheDocumentsForEveryWindow) {
    Statistics().LevelBox->setCurrentIndex(0);
    EXPECT_EQ(Document().Level(), 0.90);
    EXPECT_EQ(Chart().View().Level, 0.90);
    Form().Controls().CheckBox1->click();
    EXPECT_TRUE(Document().ThroughOrigin());
    EXPECT_TRUE(Chart().View().ThroughOrigin);
    EXPECT_EQ(Chart().View().Fit.Intercept, 0.0);
    EXPECT_EQ(Slope(), Form().Controls().Edit3->text());
}

// A side window's change shows in the main window as that window's own command shows it: the
// item, the fit, the introduction, then the command's fragment.
TEST_F(TFollowTest, TheMainWindowShowsAnotherWindowsCommandAsItsOwn) {
    Form().Controls().CheckBox2->setChecked(true);
    Form().Controls().Memo1->setPlainText(Marker);
    Table().AddRow();
    TItemTableModel& model = *Table().Model();
    model.setData(model.index(3, TItemTableModel::XColumn), u"4"_s);
    model.setData(model.index(3, TItemTableModel::YColumn), u"0"_s);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"4 z 4"_s);
    EXPECT_EQ(MemoTextOf(Form()), FileText(u"PP.txt"_s));
    Table().RemoveSelected();
    EXPECT_EQ(MemoTextOf(Form()), FileText(u"OP.txt"_s));
    EXPECT_EQ(Form().Controls().Edit1->text(), u"3 z 3"_s);
}

// Every side window opens wholly on the screen, however large it would be at a large scale (the
// offscreen screen is 800 × 600, smaller than the statistics window's 960 × 600).
TEST_F(TFollowTest, SideWindowsOpenWhollyOnTheScreen) {
    const QRect area = Form().screen()->availableGeometry();
    for (QWidget* window : std::initializer_list<QWidget*>{&Chart(), &Table(), &Statistics()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_TRUE(area.contains(window->geometry()))
            << window->geometry().x() << "," << window->geometry().y() << " " << window->geometry().width()
            << "x" << window->geometry().height() << " in " << area.width() << "x" << area.height();
    }
}

// The chart window's size is kept in the program's one settings file, beside the last folder.
TEST_F(TFollowTest, TheChartWindowsSizeIsInTheOneSettingsFile) {
    Chart().hide();
    EXPECT_TRUE(ProgramSettings()->contains(u"ChartWindow/Geometry"_s));
}

} // namespace
