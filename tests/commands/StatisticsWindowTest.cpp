// The statistics window beside the main one: how it opens, what it shows after each fit, and its
// own controls.
#include "tests/commands/CommandTest.h"

#include "app/shared/DataPaths.h"
#include "app/shared/FontZoom.h"
#include "app/statisticswindow/StatisticsWindow.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TStatisticsWindowTest : public TCommandWindowTest {
protected:
    TStatisticsWindow& Open() {
        Form().StatisticsClick();
        return *SideWindow<TStatisticsWindow>();
    }
    // The value of the table's row with this name; empty when there is no such row.
    static QString Value(const TStatisticsWindow& Window, const QString& Name) {
        for (int i = 0; i < Window.Table->rowCount(); ++i)
            if (Window.Table->item(i, 0)->text() == Name)
                return Window.Table->item(i, 1)->text();
        return {};
    }
    void AddWorkedExample() {
        AddTyped(u"1"_s, u"2"_s);
        AddTyped(u"2"_s, u"3"_s);
        AddTyped(u"3"_s, u"5"_s);
    }
};

TEST_F(TStatisticsWindowTest, OpensFromTheMenuEntryAndCtrlT) {
    ShowActive();
    QAction* entry = nullptr;
    for (QAction* a : Form().actions())
        if (a->text() == u"Statistika regrese…"_s)
            entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(u"Ctrl+T"_s));
    EXPECT_EQ(entry->shortcutContext(), Qt::WindowShortcut);
    // Nothing is built, nothing computed, until it is asked for.
    EXPECT_EQ(SideWindow<TStatisticsWindow>(), nullptr);

    // The key acts in a field, as Ctrl+O does.
    Form().Controls().Edit10->setFocus();
    QTest::keyClick(Form().Controls().Edit10, Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(SideWindow<TStatisticsWindow>(), nullptr);
    EXPECT_TRUE(SideWindow<TStatisticsWindow>()->isVisible());
    EXPECT_EQ(SideWindow<TStatisticsWindow>()->windowTitle(), u"Statistika regrese"_s);
    EXPECT_TRUE(SideWindow<TStatisticsWindow>()->isWindow());
    EXPECT_FALSE(SideWindow<TStatisticsWindow>()->isModal());
    // Asked again, the same window comes forward.
    TStatisticsWindow* first = SideWindow<TStatisticsWindow>();
    entry->trigger();
    EXPECT_EQ(SideWindow<TStatisticsWindow>(), first);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// a, b and R² read exactly as the main window's fields at 15 digits; the window follows every
// fit, keeps its values through a fault and reads "---" once the last item is gone.
TEST_F(TStatisticsWindowTest, FollowsTheMainWindowsFit) {
    TStatisticsWindow& w = Open();
    EXPECT_EQ(Value(w, u"Směrnice a"_s), u"---"_s);
    EXPECT_EQ(Value(w, u"Počet položek n"_s), u"---"_s);
    AddWorkedExample();
    EXPECT_EQ(Value(w, u"Počet položek n"_s), u"3"_s);
    EXPECT_EQ(Value(w, u"Směrnice a"_s), Form().Controls().Edit3->text());
    EXPECT_EQ(Value(w, u"Úsek b"_s), Form().Controls().Edit6->text());
    EXPECT_EQ(Value(w, u"Koeficient determinace R²"_s), Form().Controls().Edit7->text());
    EXPECT_EQ(Value(w, u"F-statistika"_s), u"27"_s);
    // The residuals are laid out when their page is shown.
    EXPECT_EQ(w.ResidualTable->model()->rowCount(), 0);
    w.Tabs->setCurrentIndex(2);
    EXPECT_EQ(w.ResidualTable->model()->rowCount(), 3);

    // The Add fits the new item at (0, 0); its save faults.
    Form().Button1Click();
    EXPECT_EQ(Value(w, u"Počet položek n"_s), u"4"_s);
    const QString f = Value(w, u"F-statistika"_s);
    Dialogs.Boxes.clear();
    Form().Controls().Edit10->setText(u"1e200"_s);
    Guarded(Dialogs, [this] { Form().Button2Click(); });
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Value(w, u"Počet položek n"_s), u"4"_s);
    EXPECT_EQ(Value(w, u"F-statistika"_s), f);

    for (int i = 0; i < 4; ++i)
        Form().Button3Click();
    EXPECT_EQ(Value(w, u"Počet položek n"_s), u"---"_s);
    EXPECT_EQ(Value(w, u"Směrnice a"_s), u"---"_s);
    EXPECT_EQ(w.ResidualTable->model()->rowCount(), 0);
}

// Opened after a fault, the window fits the list on its own rather than show the last good fit
// against items it no longer belongs to.
TEST_F(TStatisticsWindowTest, OpenedAfterAFaultShowsTheListAsItIs) {
    AddWorkedExample();
    Guarded(Dialogs, [this] { AddTyped(u"1e200"_s, u"1"_s); });
    Dialogs.Boxes.clear();
    TStatisticsWindow& w = Open();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Floating point overflow."_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Value(w, u"Směrnice a"_s), u"---"_s);
}

TEST_F(TStatisticsWindowTest, TooFewItemsAreSaidInASentence) {
    TStatisticsWindow& w = Open();
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"3"_s);
    EXPECT_FALSE(w.Note->isHidden());
    EXPECT_TRUE(w.Note->text().startsWith(u"Na odhad přesnosti přímky jsou potřeba aspoň tři body"_s));
    Form().Controls().CheckBox1->click(); // through the origin two items are enough
    EXPECT_TRUE(w.Note->isHidden());
    AddTyped(u"3"_s, u"5"_s);
    EXPECT_TRUE(w.Note->isHidden());
}

// The level and the digits are the program's: the window's boxes set them, and follow them when
// another window sets them.
TEST_F(TStatisticsWindowTest, LevelAndDigitsAreTheProgramsOwn) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    QSignalSpy changed(&Document(), &TDocument::ModeChanged);
    EXPECT_EQ(Value(w, u"Interval spolehlivosti pro a (95\u00a0%)"_s),
              u"(-2.16796536240448; 5.16796536240448)"_s);
    w.LevelBox->setCurrentIndex(2);
    EXPECT_EQ(Document().Level(), 0.99);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Value(w, u"Kritická hodnota t (99\u00a0%)"_s), u"63.6567411628715"_s);
    w.DigitsBox->setValue(3);
    w.Tabs->setCurrentIndex(2);
    EXPECT_EQ(Value(w, u"Interval spolehlivosti pro a (99\u00a0%)"_s),
              u"(-16,9; 19,9)"_s.replace(u',', u'.'));
    EXPECT_EQ(Value(w, u"Úsek b"_s), u"0.333"_s);
    EXPECT_EQ(w.ResidualTable->model()->index(0, 4).data().toString(), u"0.167"_s);
    // h, r and D of the first item (5/6, 1, 5/2) at the same digits, under their headers.
    QStringList influence;
    for (int c = 6; c < 9; ++c)
        influence << w.ResidualTable->model()->headerData(c, Qt::Horizontal).toString()
                  << w.ResidualTable->model()->index(0, c).data().toString();
    EXPECT_EQ(influence, QStringList({u"hᵢ"_s, u"0.833"_s, u"rᵢ"_s, u"1"_s, u"Dᵢ"_s, u"2.5"_s}));
    EXPECT_EQ(Document().ShownDigits(), 3);
    // The main window's fields keep their 15 digits.
    EXPECT_EQ(Form().Controls().Edit6->text(), u"0.333333333333333"_s);
    Document().SetShownDigits(5);
    EXPECT_EQ(w.DigitsBox->value(), 5);
    EXPECT_EQ(Value(w, u"Úsek b"_s), u"0.33333"_s);
    EXPECT_EQ(w.ResidualTable->model()->index(0, 4).data().toString(), u"0.16667"_s);
    w.DigitsBox->setValue(1);
    EXPECT_EQ(Value(w, u"Úsek b"_s), u"0.3"_s);
}

TEST_F(TStatisticsWindowTest, PredictsAndRefusesABadValue) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    w.DigitsBox->setValue(4);
    w.PredictionX->setText(u"2,5"_s);
    w.PredictClick();
    EXPECT_EQ(w.PredictionY->text(), u"4.083"_s);
    EXPECT_EQ(w.PredictionCi->text(), u"(0.5715; 7.595)"_s);
    EXPECT_EQ(w.PredictionPi->text(), u"(-2.181; 10.35)"_s);
    // The x is the document's, for the chart to draw too.
    EXPECT_EQ(Document().PredictionX(), 2.5);
    w.PredictionX->setText(u"abc"_s);
    w.PredictClick();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"POZOR, výraz X není reálné číslo, hodnota nebyla změněna!"_s);
    EXPECT_EQ(w.PredictionY->text(), u"4.083"_s);
    EXPECT_EQ(Document().PredictionX(), 2.5);
    // A new fit brings the prediction at the same x anew.
    AddTyped(u"4"_s, u"4"_s);
    EXPECT_NE(w.PredictionY->text(), u"4.083"_s);
}

TEST_F(TStatisticsWindowTest, CopiesTheTableForASpreadsheet) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    w.DigitsBox->setValue(5);
    w.CopyClick();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(u"Počet položek n\t3\r\nPočet stupňů volnosti df\t1\r\n"_s));
    EXPECT_TRUE(text.contains(u"\r\nSměrnice a\t1.5\r\n"_s));
    EXPECT_EQ(text.count(u"\r\n"_s), w.Table->rowCount());
}

// The zero line across the plot, and one green marker per item about it.
TEST_F(TStatisticsWindowTest, ResidualPlotAndExplanation) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    w.Tabs->setCurrentIndex(2);
    const QImage& plot = w.Plot->Picture();
    EXPECT_EQ(plot.size(), QSize(342, 184));
    EXPECT_EQ(plot.pixel(170, 92), qRgb(0, 0, 0));
    EXPECT_EQ(plot.pixel(1, 1), qRgb(255, 255, 255));
    // The middle item, below the line by the largest residual, sits at the bottom of its range.
    EXPECT_EQ(plot.pixel(171, 172), qRgb(0, 128, 0));
    EXPECT_TRUE(w.Explanation->toPlainText().startsWith(u"CO TATO ČÍSLA ZNAMENAJÍ"_s));
}

// In a window as wide as a projector's screen the prediction's values stand next to their captions.
TEST_F(TStatisticsWindowTest, PredictionValuesStandBesideTheirCaptions) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    w.Tabs->setCurrentIndex(1);
    w.resize(1900, 1000);
    QCoreApplication::processEvents();
    w.PredictionX->setText(u"2"_s);
    w.PredictClick();
    QCoreApplication::processEvents();
    int captionsRight = 0;
    for (QLabel* label : w.Tabs->widget(1)->findChildren<QLabel*>())
        if (label->text().endsWith(u':'))
            captionsRight =
                std::max(captionsRight, label->x() + label->fontMetrics().horizontalAdvance(label->text()));
    for (QLabel* value : {w.PredictionY, w.PredictionCi, w.PredictionPi}) {
        SCOPED_TRACE(value->text().toStdString());
        EXPECT_NE(value->text(), u"---"_s);
        EXPECT_GT(value->x(), captionsRight);
        EXPECT_LT(value->x() - captionsRight, 40);
    }
}

TEST(FontZoom, GrowsWithTheWindowAndTheSteps) {
    struct Case {
        QSize Window;
        int Steps;
        int Expected;
    } const cases[] = {
        {{960, 600}, 0, 11},   // the design size: the main window's font
        {{640, 400}, 0, 11},   // smaller windows keep it
        {{1920, 1080}, 0, 20}, // maximized on a 1080p projector: the height sets 1,8×
        {{1920, 1080}, 1, 23}, {{1920, 1080}, -2, 15}, {{9600, 6000}, 0, 44}, // at most four times
        {{960, 600}, -12, 6}, // never below 6 px, whatever the steps
        {{960, 600}, 99, 59}, // the steps are bounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window.width() * 100 + c.Steps);
        EXPECT_EQ(TFontZoom::PixelSizeFor(c.Window, {960, 600}, c.Steps), c.Expected);
    }
}

// Ctrl+plus, Ctrl+minus and Ctrl+0 set the text larger, smaller and back, remembered for the next
// window; the rows grow with the text.
TEST_F(TStatisticsWindowTest, TextGrowsWithTheWindowAndTheKeys) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.font().pixelSize(), 11);
    w.resize(1920, 1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.font().pixelSize(), 22);
    const struct {
        Qt::Key Key;
        int Pixels;
        int Steps;
    } keys[] = {{Qt::Key_Plus, 25, 1}, {Qt::Key_Equal, 29, 2}, {Qt::Key_0, 22, 0}, {Qt::Key_Minus, 19, -1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Pixels);
        QTest::keyClick(w.Table, k.Key, Qt::ControlModifier);
        EXPECT_EQ(w.font().pixelSize(), k.Pixels);
        EXPECT_EQ(w.Table->font().pixelSize(), k.Pixels);
        EXPECT_EQ(w.FontZoom().Steps(), k.Steps);
        EXPECT_EQ(ProgramSettings()->value(u"StatisticsWindow/FontSteps"_s).toInt(), k.Steps);
        EXPECT_EQ(w.Table->verticalHeader()->defaultSectionSize(), QFontMetrics(w.font()).height() + 6);
        EXPECT_EQ(w.Note->font().pixelSize(), k.Pixels);
        EXPECT_TRUE(w.Note->font().bold());
    }
    w.resize(TStatisticsWindow::DesignSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.font().pixelSize(), 10);
    EXPECT_EQ(w.Table->columnWidth(1), 245); // 270 at 11 px
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

QString AccessibleName(QWidget* Control) {
    return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
}

// Each row of a table is read with its header cell: the quantity, or the item.
QString RowHeaderName(QWidget* Table, int Row, int Column) {
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(Table)->tableInterface();
    if (!table || !table->cellAt(Row, Column))
        return {};
    const QList<QAccessibleInterface*> headers =
        table->cellAt(Row, Column)->tableCellInterface()->rowHeaderCells();
    if (headers.isEmpty())
        return QString();
    QString name = headers.front()->text(QAccessible::Name);
    // Qt makes the header cells afresh and keeps them nowhere: given to its cache, they go.
    for (QAccessibleInterface* header : headers)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    return name;
}

TEST_F(TStatisticsWindowTest, ControlsAndTablesAreNamedForScreenReaders) {
    AddWorkedExample();
    TStatisticsWindow& w = Open();
    w.Tabs->setCurrentIndex(2);
    const struct {
        QWidget* Control;
        QString Name;
    } cases[] = {{w.LevelBox, u"Spolehlivost"_s},         {w.DigitsBox, u"Platných číslic"_s},
                 {w.PredictionX, u"x pro předpověď"_s},   {w.Table, u"Přehled statistik"_s},
                 {w.ResidualTable, u"Tabulka reziduí"_s}, {w.Plot, u"Graf reziduí"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // On Linux a combo box reads its choice as its name and its caption through the label.
        EXPECT_EQ(c.Control == w.LevelBox ? c.Control->accessibleName() : AccessibleName(c.Control), c.Name);
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(c.Control)->text(QAccessible::Description).isEmpty());
    }
    const auto labels = QAccessible::queryAccessibleInterface(w.LevelBox)->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), u"Spolehlivost:"_s);
    EXPECT_EQ(RowHeaderName(w.Table, 0, 1), u"Počet položek n"_s);
    EXPECT_EQ(RowHeaderName(w.ResidualTable, 1, 4), u"Položka 2"_s);
}

} // namespace
