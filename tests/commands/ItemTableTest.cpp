// The table of items: a grid over the list that follows the main window and changes items only
// as the main window's commands change them.
#include "tests/commands/CommandTest.h"

#include "app/shared/FontZoom.h"
#include "app/shared/ItemMessages.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "document/ItemHistory.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>

#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

class TItemTableTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        AddWorkedItems();
        Form().ItemTableClick();
    }
    TItemTableWindow& Table() { return *SideWindow<TItemTableWindow>(); }
    TItemTableModel& Model() { return *Table().Model(); }
    QString Cell(int Row, int Column) { return Model().index(Row, Column).data().toString(); }
    // Insert, then X, Tab, Y and Enter typed into the new row's cells, as a user types them; an
    // empty Y is a cell left alone.
    void TypeNewRow(const QString& X, const QString& Y) {
        Table().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Table()));
        QTest::keyClick(Table().View(), Qt::Key_Insert);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        Type(X);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!Y.isEmpty())
            TypeAndEnter(Y);
    }
    // Each key to the focus: the first opens the cell's editor, the rest go into it.
    static void Type(const QString& Text) {
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // The editor takes Enter, then hands its text over once the event has gone through.
    static void TypeAndEnter(const QString& Text) {
        Type(Text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(TItemTableTest, RowsColumnsAndTheCurrentItemFollowTheMainWindow) {
    // The typed items are in no file yet.
    EXPECT_EQ(Table().windowTitle(), u"Tabulka položek *"_s);
    EXPECT_FALSE(Table().isModal());
    ASSERT_EQ(Model().rowCount(), 3);
    ASSERT_EQ(Model().columnCount(), 8);
    QStringList headers;
    for (int c = 0; c < 8; ++c)
        headers << Model().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({u"Číslo"_s, u"X"_s, u"Y"_s, u"ŷ"_s, u"Reziduum"_s, u"Páka"_s,
                                    u"Stand. reziduum"_s, u"Cookova vzdálenost"_s}));
    // a = 1.5, b = 1/3: ŷ(2) = 3.33…, its residual −1/3; h = 1/3 + (x − 2)²/2, s² = 1/6, so
    // r = ±1 and D = 1/4 in the middle, 5/2 at the ends.
    QStringList cells;
    for (int c = 0; c < 8; ++c)
        cells << Cell(1, c);
    EXPECT_EQ(cells, QStringList({u"2"_s, u"2"_s, u"3"_s, u"3.33333333333333"_s, u"-0.333333333333333"_s,
                                  u"0.333333333333333"_s, u"-1"_s, u"0.25"_s}));
    EXPECT_EQ(Cell(0, 7), u"2.5"_s);
    EXPECT_EQ(Table().View()->currentIndex().row(), 2);
    EXPECT_FALSE(Model().flags(Model().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(Model().flags(Model().index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Model().flags(Model().index(0, 3)) & Qt::ItemIsEditable);

    Form().Controls().BitBtn2->click();
    EXPECT_EQ(Table().View()->currentIndex().row(), 1);
    // A row chosen in the grid becomes the current item of the main window.
    Table().View()->setCurrentIndex(Model().index(0, 2));
    EXPECT_EQ(ItemList.Current, 1);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"1 z 3"_s);

    // Save with a rejected value changes the list without a fit: ŷ and the residual go.
    Form().Controls().Edit10->setText(u"abc"_s);
    Form().Controls().Edit2->setText(u"9"_s);
    Form().Controls().Button2->click();
    EXPECT_EQ(Model().columnCount(), 3);
    EXPECT_EQ(Cell(0, 2), u"9"_s);
    Form().Controls().Button1->click();
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(Model().columnCount(), 8);
    EXPECT_EQ(Table().View()->currentIndex().row(), 3);
}

// The same text typed into a cell and into the main window's field, then saved, gives the same
// items, fit and fields.
TEST_F(TItemTableTest, ACellEditWritesExactlyWhatASaveWrites) {
    struct Case {
        const char* Name;
        int Column;
        QString Text;
    } const cases[] = {
        {"a comma", TItemTableModel::XColumn, u"2,5"_s},
        {"an exponent", TItemTableModel::YColumn, u"1e3"_s},
        {"blanks", TItemTableModel::XColumn, u" 7 "_s},
        {"seventeen digits", TItemTableModel::YColumn, u"0.30000000000000004"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Model().setData(Model().index(1, c.Column), c.Text);
        const std::vector<double> x(ItemList.X + 1, ItemList.X + 4), y(ItemList.Y + 1, ItemList.Y + 4);
        const TFitResult fit = FitResult;
        const QStringList fields = {Form().Controls().Edit1->text(), Form().Controls().Edit10->text(),
                                    Form().Controls().Edit2->text(), Form().Controls().Edit3->text()};
        Entry(u"Zpět"_s)->trigger();

        ItemList.Current = 2;
        Form().ShowCurrentItem();
        (c.Column == TItemTableModel::XColumn ? Form().Controls().Edit10 : Form().Controls().Edit2)
            ->setText(c.Text);
        Form().Controls().Button2->click();
        EXPECT_EQ(Bits(x.data(), 3), Bits(ItemList.X + 1, 3));
        EXPECT_EQ(Bits(y.data(), 3), Bits(ItemList.Y + 1, 3));
        EXPECT_EQ(Bits(fit), Bits(FitResult));
        EXPECT_EQ(QStringList({Form().Controls().Edit1->text(), Form().Controls().Edit10->text(),
                               Form().Controls().Edit2->text(), Form().Controls().Edit3->text()}),
                  fields);
        Entry(u"Zpět"_s)->trigger();
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TItemTableTest, ABadCellValueGetsSavesMessageAndChangesNothing) {
    struct Case {
        int Column;
        QString Text;
        QString Message;
    } const cases[] = {
        {TItemTableModel::XColumn, u"abc"_s, u"POZOR, výraz X není reálné číslo, hodnota nebyla změněna!"_s},
        {TItemTableModel::YColumn, u""_s, u"POZOR, výraz Y není reálné číslo, hodnota nebyla změněna!"_s},
    };
    const QString undo = Entry(u"Zpět"_s)->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        Dialogs.Boxes.clear();
        ItemList.X[2] = 0x1.3333333333333p+1; // 2.4, with all 17 digits
        EXPECT_FALSE(Model().setData(Model().index(1, c.Column), c.Text));
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text, c.Message);
        EXPECT_EQ(ItemList.X[2], 0x1.3333333333333p+1);
        EXPECT_EQ(ItemList.Y[2], 0x1.8p+1);
        EXPECT_EQ(Entry(u"Zpět"_s)->text(), undo);
    }
    Dialogs.Boxes.clear();
    EXPECT_FALSE(Model().setData(Model().index(1, 1), u"1e999"_s));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Floating point overflow."_s);
}

TEST_F(TItemTableTest, KeysRemoveAddAndPasteAsOneStepEach) {
    Table().View()->selectionModel()->setCurrentIndex(Model().index(0, 1),
                                                      QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(Table().View(), Qt::Key_Delete);
    EXPECT_EQ(ItemList.Count, 2);
    EXPECT_EQ(ItemList.X[1], 0x1p+1);
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), u"Zpět: Odebrat položku"_s);
    TypeNewRow(u"0"_s, u"0"_s);
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"3 z 3"_s);

    // Two rows asked about; "Ne" keeps them.
    auto* selection = Table().View()->selectionModel();
    selection->select(Model().index(0, 1), QItemSelectionModel::ClearAndSelect);
    selection->select(Model().index(1, 1), QItemSelectionModel::Select);
    Dialogs.Answer = false;
    QTest::keyClick(Table().View(), Qt::Key_Delete);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Odebrat 2 vybrané položky?"_s);
    EXPECT_EQ(ItemList.Count, 3);

    // A block with a bad cell changes nothing; a good one lands at the current cell.
    Table().View()->setCurrentIndex(Model().index(2, 2));
    Dialogs.Boxes.clear();
    QGuiApplication::clipboard()->setText(u"4\n5x\n"_s);
    QTest::keyClick(Table().View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Obsah schránky nelze vložit. Řádek 2: „5x“ není reálné číslo."_s);
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(ItemList.Y[3], 0x0p+0);
    EXPECT_THROW(Table().PasteBlock(u"4\t5\n"_s), std::runtime_error) << "wider than what is left of Y";
    Table().PasteBlock(u"4\n6\r\n"_s);
    EXPECT_EQ(ItemList.Count, 4);
    EXPECT_EQ(ItemList.Y[3], 0x1p+2);
    EXPECT_EQ(ItemList.X[4], 0x0p+0);
    EXPECT_EQ(ItemList.Y[4], 0x1.8p+2);
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), u"Zpět: Vložit do tabulky"_s);
    Entry(u"Zpět"_s)->trigger();
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(ItemList.Y[3], 0x0p+0);
}

// Insert gives a new row of the table's own: the list, the line and R² stay until both its values
// are typed, then one "Přidat položku" adds the item, which one Ctrl+Z takes away again.
TEST_F(TItemTableTest, InsertAddsAnItemOnlyOnceBothValuesAreTyped) {
    const auto fit = Bits(FitResult);
    const QString undo = Entry(u"Zpět"_s)->text();
    const QString shown = Form().Controls().Edit1->text();
    TypeNewRow(u"4"_s, QString());
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(Cell(3, 0), u"nová"_s);
    EXPECT_EQ(Cell(3, 1), u"4"_s);
    EXPECT_EQ(Cell(3, 2), QString());
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(Bits(FitResult), fit);
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), undo);
    EXPECT_EQ(Form().Controls().Edit1->text(), shown);
    // A value that is not a number gets Save's message and leaves the row waiting.
    EXPECT_FALSE(Model().setData(Model().index(3, 2), u"6x"_s));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, NotANumberY);
    EXPECT_EQ(ItemList.Count, 3);
    TypeAndEnter(u"6"_s);
    EXPECT_EQ(ItemList.Count, 4);
    EXPECT_EQ(ItemList.X[4], 0x1p+2);
    EXPECT_EQ(ItemList.Y[4], 0x1.8p+2);
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(Cell(3, 0), u"4"_s);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"4 z 4"_s);
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), u"Zpět: Přidat položku"_s);
    Entry(u"Zpět"_s)->trigger();
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(Bits(FitResult), fit);
    EXPECT_EQ(Model().rowCount(), 3);
    // A new row left with one value, then deleted, leaves nothing behind.
    TypeNewRow(u"5"_s, QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Table().View()->setCurrentIndex(Model().index(3, 1));
    QTest::keyClick(Table().View(), Qt::Key_Delete);
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
}

// Ctrl+V in the table reads the clipboard as every paste does: a text larger than a data file
// may be is refused before it is converted, and a long bad cell is quoted by its start.
TEST_F(TItemTableTest, PasteKeepsTheClipboardsBoundAndQuotesABadCellShort) {
    Table().View()->setCurrentIndex(Model().index(0, 1));
    struct Case {
        const char* Name;
        QString Clipboard;
        QString Box;
    } const cases[] = {
        {"larger than a data file", QString(5 << 20, u'1'),
         u"Obsah schránky nelze vložit. Je větší než 4 MiB."_s},
        {"a long cell", u"7\n"_s + QString(70, u'x') + u"\n"_s,
         u"Obsah schránky nelze vložit. Řádek 2: „"_s + QString(60, u'x') + u"…“ není reálné číslo."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Boxes.clear();
        QGuiApplication::clipboard()->setText(c.Clipboard);
        QTest::keyClick(Table().View(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text, c.Box);
        EXPECT_EQ(ItemList.Count, 3);
        EXPECT_EQ(ItemList.X[1], 0x1p+0);
    }
}

// Each row is read by its item; the grid says what its columns are, and its text grows with the
// window and Ctrl+plus as the statistics window's does.
TEST_F(TItemTableTest, RowsAreNamedAndTheTextGrows) {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Table().View());
    EXPECT_EQ(grid->text(QAccessible::Name), u"Tabulka položek"_s);
    EXPECT_FALSE(grid->text(QAccessible::Description).isEmpty());
    const QList<QAccessibleInterface*> headers =
        grid->tableInterface()->cellAt(2, 1)->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), u"Položka 3"_s);
    // Qt makes the header cells afresh and keeps them nowhere: given to its cache, they go.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers.front()));

    ASSERT_TRUE(QTest::qWaitForWindowActive(&Table()));
    EXPECT_EQ(Table().font().pixelSize(), 11);
    Table().resize(TItemTableWindow::DesignSize * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table().font().pixelSize(), 22);
    EXPECT_EQ(Table().View()->columnWidth(TItemTableModel::XColumn), 250);
    QTest::keyClick(Table().View(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Table().View()->font().pixelSize(), 25);
    EXPECT_EQ(Table().View()->verticalHeader()->defaultSectionSize(),
              QFontMetrics(Table().font()).height() + 6);
    EXPECT_EQ(Table().FontZoom().Steps(), 1);
    EXPECT_EQ(Cell(2, TItemTableModel::XColumn), u"3"_s) << "the key wrote into a cell";
}

} // namespace
