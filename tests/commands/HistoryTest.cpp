// Undo and redo of every change of the items, emptying the list, and what closing asks about.
// Each command is run, undone and redone; the window must then read exactly as before and after.
#include "tests/commands/CommandTest.h"

#include "app/shared/DataPaths.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "document/ItemHistory.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QTest>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Everything a command shows: the items, the fit's bits, the six fields, the memo and the chart.
struct TShown {
    // Items count from 1, so the copies start at X + 1: with three items they take X[1] to X[3].
    // The vectors are copies of their own and stay as they were while later commands change
    // ItemList.
    explicit TShown(TForm1& Form)
        : Count(ItemList.Count), Current(ItemList.Current),
          X(ItemList.X + 1, ItemList.X + 1 + ItemList.Count),
          Y(ItemList.Y + 1, ItemList.Y + 1 + ItemList.Count), Fit(FitResult),
          Fields({Form.Controls().Edit1->text(), Form.Controls().Edit10->text(),
                  Form.Controls().Edit2->text(), Form.Controls().Edit3->text(), Form.Controls().Edit6->text(),
                  Form.Controls().Edit7->text()}),
          Memo(MemoTextOf(Form)), Chart(Form.ChartSurface()) {}
    std::int32_t Count;
    std::int32_t Current;
    std::vector<double> X;
    std::vector<double> Y;
    TFitResult Fit;
    // In the order Edit1, Edit10, Edit2, Edit3, Edit6, Edit7; the fit fault test relies on it when
    // it takes Fields[3] for Edit3.
    QStringList Fields;
    QString Memo;
    QImage Chart;
};

// Numbers are compared by their bits, since == would let 0.0 pass for −0.0 and would never match a
// NaN with itself. An undo therefore has to bring back the very same values, not ones computed to
// nearly the same.
void ExpectSame(const TShown& Got, const TShown& Want) {
    EXPECT_EQ(Got.Count, Want.Count);
    EXPECT_EQ(Got.Current, Want.Current);
    EXPECT_EQ(Bits(Got.X.data(), Got.X.size()), Bits(Want.X.data(), Want.X.size()));
    EXPECT_EQ(Bits(Got.Y.data(), Got.Y.size()), Bits(Want.Y.data(), Want.Y.size()));
    EXPECT_EQ(Bits(Got.Fit), Bits(Want.Fit));
    EXPECT_EQ(Got.Fields, Want.Fields);
    EXPECT_EQ(Got.Memo, Want.Memo);
    // QImage's == compares the pictures' content, not whether they share their data.
    EXPECT_TRUE(Got.Chart == Want.Chart);
}

class THistoryTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        Form().DecimalSeparator = u'.';
    }

public:
    // For the commands of the tables, which are lambdas outside the test's own scope.
    using TWindowTest::Dialogs;
    using TWindowTest::Path;
    using TWindowTest::WriteFile;
    // An item added and saved with the buttons, as a user does, each click one step.
    void Typed(const QString& X, const QString& Y) {
        // Button1 adds an item and makes it current, Button2 then stores the two fields into it.
        // One typed item is therefore two undo steps.
        Form().Controls().Button1->click();
        Form().Controls().Edit10->setText(X);
        Form().Controls().Edit2->setText(Y);
        Form().Controls().Button2->click();
    }
    // Three items typed and saved, item 2 current, as a class would leave them.
    void ThreeItems() {
        Typed(u"1"_s, u"2"_s);
        Typed(u"2"_s, u"3"_s);
        Typed(u"3"_s, u"5"_s);
        // Leaves the last item, so that a save or a removal in the tests acts in the middle of the
        // list.
        Form().Controls().BitBtn2->click();
    }
    // Goes through the main window's command, so the commands of the cases can call it without
    // caring whether the table is already open.
    TItemTableWindow& Table() {
        Form().ItemTableClick();
        return *SideWindow<TItemTableWindow>();
    }
};

TEST_F(THistoryTest, EachCommandUndoneAndRedoneShowsTheListAsBeforeAndAfter) {
    struct Case {
        const char* Name;
        QString UndoCaption;
        std::function<void(THistoryTest&, TForm1&)> Run;
        // Presses of Button3 before the first snapshot: 2 leaves one item of the three, 0 leaves
        // them all.
        std::int32_t Removed = 0; // of the three items, before the command
    };
    // Every command must come out as exactly one step, because the loop below undoes it with one
    // click and expects the whole former state.
    const Case cases[] = {
        {"add", u"Zpět: Přidat položku"_s, [](THistoryTest&, TForm1& F) { F.Controls().Button1->click(); }},
        {"save", u"Zpět: Uložit položku"_s,
         [](THistoryTest&, TForm1& F) {
             // Changes x of item 2, the current one, from 2 to 2.5; a save of unchanged fields
             // would make no step to undo.
             F.Controls().Edit10->setText(u"2.5"_s);
             F.Controls().Button2->click();
         }},
        {"remove from the middle", u"Zpět: Odebrat položku"_s,
         [](THistoryTest&, TForm1& F) { F.Controls().Button3->click(); }},
        {"remove the only item", u"Zpět: Odebrat položku"_s,
         [](THistoryTest&, TForm1& F) { F.Controls().Button3->click(); }, 2},
        {"open", u"Zpět: Otevřít položky"_s,
         [](THistoryTest& T, TForm1& F) {
             // The file is written inside the command because its content belongs to this case
             // alone.
             T.WriteFile(u"items.csv"_s, "X;Y\r\n4;1\r\n5;-1\r\n");
             F.OpenItemsFile(T.Path(u"items.csv"_s), true);
         }},
        {"paste", u"Zpět: Vložit položky ze schránky"_s,
         [](THistoryTest&, TForm1& F) {
             QGuiApplication::clipboard()->setText(u"7\t8\r\n9\t10\r\n"_s);
             F.PasteItemsClick();
         }},
        {"a point dragged on a chart", u"Zpět: Uložit položku"_s,
         [](THistoryTest& T, TForm1&) { T.SaveItemAt(3, u"3.25"_s, u"4.75"_s); }},
        {"remove all", u"Zpět: Odebrat všechny položky"_s,
         [](THistoryTest&, TForm1& F) { F.RemoveAllClick(); }},
        {"a table edit", u"Zpět: Upravit položku v tabulce"_s,
         [](THistoryTest& T, TForm1&) {
             TItemTableModel& m = *T.Table().Model();
             m.setData(m.index(0, TItemTableModel::YColumn), u"-6"_s);
         }},
        {"table rows removed", u"Zpět: Odebrat řádky tabulky"_s,
         [](THistoryTest& T, TForm1&) {
             TItemTableView& v = *T.Table().View();
             // Without this the row selected so far could be removed as well. Rows 0 and 2 are
             // chosen to have a gap, so item 2 must survive between them.
             v.selectionModel()->clearSelection();
             v.selectionModel()->select(v.model()->index(0, 1), QItemSelectionModel::Select);
             v.selectionModel()->select(v.model()->index(2, 1), QItemSelectionModel::Select);
             T.Table().RemoveSelected();
         }},
        {"a block pasted into the table", u"Zpět: Vložit do tabulky"_s,
         [](THistoryTest& T, TForm1&) {
             TItemTableView& v = *T.Table().View();
             // Three rows pasted from item 2 on reach one row past the end of the three items, so
             // the block both overwrites and runs over the end.
             v.setCurrentIndex(v.model()->index(1, TItemTableModel::XColumn));
             T.Table().PasteBlock(u"10\t11\n12\t13\n14\t15\n"_s);
         }},
        {"a row inserted in the table", u"Zpět: Přidat položku"_s,
         [](THistoryTest& T, TForm1&) {
             // The new row and its two cell edits must count as one step: the single undo below
             // has to return to the list before AddRow.
             T.Table().AddRow();
             TItemTableModel& m = *T.Table().Model();
             m.setData(m.index(3, TItemTableModel::XColumn), u"4"_s);
             m.setData(m.index(3, TItemTableModel::YColumn), u"0"_s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Items and history are emptied, so no step of the case before can be undone here.
        ResetProgramState(0);
        Document().ForgetHistory();
        Form().Controls().CheckBox2->setChecked(false);
        ThreeItems();
        // The removal of the only item starts from one item.
        for (std::int32_t i = 1; i <= c.Removed; ++i)
            Form().Controls().Button3->click();
        // Brings the fit up to date with the list, so the snapshot holds the values that the undo
        // is expected to show again.
        Form().RefreshFit();
        const TShown before(Form());
        c.Run(*this, Form());
        const TShown after(Form());
        EXPECT_EQ(Entry(u"Zpět"_s)->text(), c.UndoCaption);
        EXPECT_TRUE(Entry(u"Zpět"_s)->isEnabled());
        // A new command leaves nothing to redo.
        EXPECT_FALSE(Entry(u"Znovu"_s)->isEnabled());

        Form().UndoClick();
        ExpectSame(TShown(Form()), before);
        // "Zpět: " has six characters, so mid(6) of "Zpět: Přidat položku" leaves "Přidat
        // položku", and the redo entry must read "Znovu: Přidat položku".
        EXPECT_EQ(Entry(u"Znovu"_s)->text(), u"Znovu: "_s + c.UndoCaption.mid(6));
        Form().RedoClick();
        // A redo must restore the state after the command in full, including the current item, the
        // memo and the chart.
        ExpectSame(TShown(Form()), after);
        EXPECT_TRUE(Dialogs.Boxes.size() <= 1); // the question of "remove all" or of the rows
        Dialogs.Boxes.clear();
    }
}

TEST_F(THistoryTest, MovingTheCurrentItemAndAnUnchangedSaveAreNoSteps) {
    ThreeItems();
    // The caption names the latest step. It must not change through a move or a save of the fields
    // as they stand.
    const QString top = Entry(u"Zpět"_s)->text();
    Form().Controls().BitBtn1->click();
    Form().Controls().Button2->click();
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), top);
    Form().UndoClick();
    // Adding item 3 and saving it were two steps. The undo takes back only the save, so the item
    // stays and its y returns to the 0 it had when added.
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(ItemList.Y[3], 0x0p+0) << "the save of item 3 went back, not the move";
}

TEST_F(THistoryTest, NothingToUndoOrRedoLeavesTheEntriesDisabledAndTheWindowAlone) {
    EXPECT_EQ(Entry(u"Zpět"_s)->text(), u"Zpět"_s);
    EXPECT_EQ(Entry(u"Znovu"_s)->text(), u"Znovu"_s);
    EXPECT_FALSE(Entry(u"Zpět"_s)->isEnabled());
    EXPECT_FALSE(Entry(u"Znovu"_s)->isEnabled());
    // The handlers are called directly, past the disabled entries, so they must cope with an empty
    // history themselves.
    Form().UndoClick();
    Form().RedoClick();
    EXPECT_EQ(Form().Controls().Edit1->text(), u"---"_s);
}

// The fit of the redone state faults again, as it did the first time; the list comes back all
// the same, and undoing it gives the last good fit.
TEST_F(THistoryTest, UndoAndRedoAcrossAFitFault) {
    Typed(u"1"_s, u"2"_s);
    Typed(u"2"_s, u"3"_s);
    Form().Controls().Button1->click();
    // The state with the third item added but not yet saved, which both undos below must show
    // again.
    const TShown added(Form());
    // The square of 1e200 would be 1e400, beyond the largest double of about 1.8e308, so a fit
    // over this item overflows.
    Form().Controls().Edit10->setText(u"1e200"_s);
    Form().Controls().Button2->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Floating point overflow."_s);
    // The hexadecimal literal is 1e200. The item stays stored although its fit failed.
    EXPECT_EQ(ItemList.X[3], 0x1.4e718d7d7625ap+664);

    Entry(u"Zpět"_s)->trigger();
    ExpectSame(TShown(Form()), added);
    Entry(u"Znovu"_s)->trigger();
    // The redo fits again and meets the same overflow, hence a second message.
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Text, u"Floating point overflow."_s);
    EXPECT_EQ(ItemList.X[3], 0x1.4e718d7d7625ap+664);
    EXPECT_EQ(Form().Controls().Edit10->text(), u"1E200"_s);
    // The item's fields show the redone item while the fit's field keeps the value from before the
    // fault.
    EXPECT_EQ(Form().Controls().Edit3->text(), added.Fields[3]);
    Entry(u"Zpět"_s)->trigger();
    ExpectSame(TShown(Form()), added);
}

TEST_F(THistoryTest, RemoveAllAsksWithCzechPluralsAndEndsAsTheLastRemoveEnds) {
    // Czech has three forms here: one for 1, one for 2 to 4 and one from 5 on, which 22 takes too.
    // Thousands are set apart by a no-break space.
    struct Case {
        std::int32_t Count;
        QString Question;
    } const cases[] = {
        {1, u"Odebrat 1 položku?"_s},
        {3, u"Odebrat všechny 3 položky?"_s},
        {5, u"Odebrat všech 5 položek?"_s},
        {22, u"Odebrat všech 22 položek?"_s},
        {10000, u"Odebrat všech 10\u00a0000 položek?"_s},
    };
    // Each question is refused, so only its text is tested and the count must stay.
    Dialogs.Answer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        // Only the count is set, with no items stored behind it, which is enough for the question;
        // the list is reset before real items are typed.
        ItemList.Count = c.Count;
        ItemList.Current = 1;
        Dialogs.Boxes.clear();
        Form().RemoveAllClick();
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Question);
        EXPECT_EQ(Dialogs.Boxes[0].Text, c.Question);
        EXPECT_EQ(ItemList.Count, c.Count);
    }
    ResetProgramState(0);
    Dialogs.Boxes.clear();
    Form().RemoveAllClick();
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "an empty list is not asked about";

    Document().ForgetHistory();
    ThreeItems();
    // Kept for comparison: removing all items empties the item's fields, but the fit's fields and
    // the memo stay as they were.
    const QStringList fit = {Form().Controls().Edit3->text(), Form().Controls().Edit6->text(),
                             Form().Controls().Edit7->text()};
    Form().Controls().Memo1->setPlainText(Marker);
    Dialogs.Answer = true;
    Form().RemoveAllClick();
    EXPECT_EQ(ItemList.Count, 0);
    EXPECT_EQ(ItemList.Current, 0);
    EXPECT_EQ(QStringList({Form().Controls().Edit1->text(), Form().Controls().Edit10->text(),
                           Form().Controls().Edit2->text()}),
              QStringList({u"0 z 0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(QStringList({Form().Controls().Edit3->text(), Form().Controls().Edit6->text(),
                           Form().Controls().Edit7->text()}),
              fit);
    EXPECT_EQ(MemoTextOf(Form()), Marker);
}

// A 10 000-item list changed whole, again and again: the history keeps its cap and at least the
// last 100 steps, and arrays a step leaves alone are shared.
TEST_F(THistoryTest, HistoryKeepsItsMemoryCapAndShares) {
    // The list carries its arrays of MaxItems numbers inside itself, so it is kept on the heap
    // rather than on the stack.
    auto list = std::make_unique<TItemList>();
    TItemHistory history;
    // With 10 000 items an array takes 80 000 bytes and a whole state of X and Y takes 160 000.
    constexpr std::size_t ArrayBytes = MaxItems * sizeof(double);
    for (std::int32_t i = 1; i <= MaxItems; ++i) {
        list->AddItem();
        list->StoreX(i);
    }
    // Begin receives the list before a change and End the list after it. Nothing changes in
    // between here, so both share one pair of arrays and the history holds 2 arrays, not 4.
    history.Begin(*list);
    history.End(u"Otevřít položky"_s, *list);
    EXPECT_EQ(history.Bytes(), 2 * ArrayBytes);
    // A save of Y alone adds one array.
    history.Begin(*list);
    // Only Y differs afterwards; the X array is shared with the state before, which gives 3 arrays
    // instead of 4.
    list->StoreY(1.5);
    history.End(u"Uložit položku"_s, *list);
    EXPECT_EQ(history.Bytes(), 3 * ArrayBytes);

    for (int step = 0; step < 1000; ++step) {
        history.Begin(*list);
        // Step s writes −s into X[s + 1] and s into Y[s + 1], so the values left in the list tell
        // later which steps are still done.
        list->X[1 + step % MaxItems] = -step;
        list->Y[1 + step % MaxItems] = step;
        history.End(u"Otevřít položky"_s, *list);
        // Checked after each step, because the cap must hold at all times and not only at the end.
        ASSERT_LE(history.Bytes(), TItemHistory::MemoryCap);
    }
    EXPECT_GE(history.StepCount(), 100u);
    EXPECT_LT(history.StepCount(), 1000u);
    // 64 MiB hold 419 whole states of two arrays; the oldest went.
    EXPECT_EQ(history.StepCount(), TItemHistory::MemoryCap / (2 * ArrayBytes) - 1);
    std::size_t undone = 0;
    while (history.CanUndo()) {
        // Undo hands back the state before the step, and RestoreItems puts it into the list.
        RestoreItems(history.Undo(), *list);
        ++undone;
    }
    // Undone steps still count, as they can be redone, so the number is unchanged after the loop.
    EXPECT_EQ(undone, history.StepCount());
    // Back to the list before the oldest step kept: the step before it is still done.
    const std::size_t oldest = 1000 - undone;
    EXPECT_EQ(list->Y[oldest], static_cast<double>(oldest - 1));
    EXPECT_EQ(list->Y[oldest + 1], 0x0p+0);
}

// Closing over items that are in no file asks; the three answers, and the lists that close at once.
TEST_F(THistoryTest, ClosingAsksOnlyAboutUnsavedItems) {
    struct Case {
        const char* Name;
        std::function<void(THistoryTest&, TForm1&)> Prepare;
        // Cases that must not ask carry Cancel, so a question asked by mistake would also keep the
        // window open.
        TSaveAnswer Answer;
        bool SaveDialogGivesName;
        bool Asked;
        bool Closes;
    };
    const Case cases[] = {
        {"never changed", [](THistoryTest&, TForm1&) {}, TSaveAnswer::Cancel, false, false, true},
        {"typed, Zrušit", [](THistoryTest& T, TForm1&) { T.ThreeItems(); }, TSaveAnswer::Cancel, false, true,
         false},
        {"typed, Neukládat", [](THistoryTest& T, TForm1&) { T.ThreeItems(); }, TSaveAnswer::Discard, false,
         true, true},
        {"typed, Uložit and saved", [](THistoryTest& T, TForm1&) { T.ThreeItems(); }, TSaveAnswer::Save, true,
         true, true},
        {"typed, Uložit and the dialog cancelled", [](THistoryTest& T, TForm1&) { T.ThreeItems(); },
         TSaveAnswer::Save, false, true, false},
        {"saved",
         [](THistoryTest& T, TForm1& F) {
             T.ThreeItems();
             T.Dialogs.FileName = T.Path(u"saved.csv"_s);
             F.SaveItemsClick();
         },
         TSaveAnswer::Cancel, false, false, true},
        {"opened",
         [](THistoryTest& T, TForm1& F) {
             T.WriteFile(u"items.csv"_s, "1;2\r\n");
             F.OpenItemsFile(T.Path(u"items.csv"_s), false);
         },
         TSaveAnswer::Cancel, false, false, true},
        {"opened, then changed",
         [](THistoryTest& T, TForm1& F) {
             T.WriteFile(u"items.csv"_s, "1;2\r\n");
             F.OpenItemsFile(T.Path(u"items.csv"_s), false);
             F.Controls().Button1->click();
         },
         TSaveAnswer::Cancel, false, true, false},
        {"changed and changed back",
         [](THistoryTest&, TForm1& F) {
             // The list ends as it began, empty. Whether it is unsaved depends on its content, not
             // on commands having been run.
             F.Controls().Button1->click();
             F.Controls().Button3->click();
         },
         TSaveAnswer::Cancel, false, false, true},
        {"opened, changed and undone",
         [](THistoryTest& T, TForm1& F) {
             T.WriteFile(u"items.csv"_s, "1;2\r\n");
             F.OpenItemsFile(T.Path(u"items.csv"_s), false);
             F.Controls().Button1->click();
             // After the undo the list equals the opened file again, so closing does not ask.
             F.UndoClick();
         },
         TSaveAnswer::Cancel, false, false, true},
    };
    // A closed window must not end the test's application.
    QApplication::setQuitOnLastWindowClosed(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState(0);
        Document().ForgetHistory();
        // A case before may have closed the window, and isVisible() below needs it shown first.
        Form().show();
        c.Prepare(*this, Form());
        // The preparation may itself open a save dialog, which must not count as a question about
        // closing.
        Dialogs.Boxes.clear();
        // A file left by an earlier case would make the check for its existence below pass
        // wrongly.
        QFile::remove(Path(u"answer.csv"_s));
        Dialogs.SaveAnswer = c.Answer;
        // An empty name stands for a cancelled dialog.
        Dialogs.FileName = c.SaveDialogGivesName ? Path(u"answer.csv"_s) : QString();
        // close() returns false when the window refuses to close.
        EXPECT_EQ(Form().close(), c.Closes);
        EXPECT_EQ(Form().isVisible(), !c.Closes);
        ASSERT_EQ(!Dialogs.Boxes.empty(), c.Asked);
        if (c.Asked) {
            EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::SaveQuestion);
            EXPECT_EQ(Dialogs.Boxes[0].Text, u"Uložit změny v seznamu položek?"_s);
        }
        // Choosing to save leads on to the file dialog. If that is cancelled nothing is written,
        // and the window has to stay open or the items would be lost.
        if (c.Answer == TSaveAnswer::Save) {
            ASSERT_EQ(Dialogs.Boxes.size(), 2u);
            EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::SaveFile);
            EXPECT_EQ(QFile::exists(Path(u"answer.csv"_s)), c.SaveDialogGivesName);
        }
    }
    // The setting belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setQuitOnLastWindowClosed(true);
}

// Items left by a run come back at the next start when the user wants them, and are then still
// unsaved; only a restore or a plain "Zahodit" takes the file away, "Později" (also Escape and
// closing the box) keeps it for the next start.
TEST_F(THistoryTest, RecoveryFileStaysUntilRestoredOrDiscarded) {
    // This file plays the one left by the previous run; Form().RecoveryFile is the one the present
    // run writes. Restoring moves the items from the first to the second.
    const QString file = Path(u"data/predesla.csv"_s);
    struct Case {
        TRecoveryAnswer Answer;
        bool Kept;
        int Count;
    } cases[] = {{TRecoveryAnswer::Later, true, 0},
                 {TRecoveryAnswer::Discard, false, 0},
                 {TRecoveryAnswer::Restore, false, 2}};
    Form().RecoveryFile = Path(u"data/neulozene-polozky.csv"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Answer));
        ResetProgramState(0);
        Document().ForgetHistory();
        AddTyped(u"1.5"_s, u"-2"_s);
        AddTyped(u"1e-7"_s, u"3"_s);
        Form().SaveRecovery(file);
        // Plays a new start: the items and the history are gone, and only the file written just
        // before remains.
        ResetProgramState(0);
        Document().ForgetHistory();
        Form().ShowCurrentItem();
        Dialogs.Boxes.clear();
        Dialogs.RecoveryAnswer = c.Answer;
        // Sets a known recent folder, other than that of the recovery file, so that a change made
        // by the offer would be seen.
        RememberFolderOf(LocalName(Path(u"skola/polozky.csv"_s)));
        const QString recent = RecentFolder();
        Form().OfferRecovery(file);
        // The hidden recovery folder is never where the pupil's next save lands.
        EXPECT_EQ(RecentFolder(), recent);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::RecoveryQuestion);
        EXPECT_EQ(Dialogs.Boxes[0].Text, u"Obnovit položky z minula?"_s);
        EXPECT_EQ(QFile::exists(file), c.Kept);
        EXPECT_EQ(ItemList.Count, c.Count);
        // Restored items are in no file of the user's, so they must count as unsaved; with the
        // other two answers the list is empty and there is nothing to save.
        EXPECT_EQ(Document().Steps().Modified(ItemList), c.Count > 0);
        // Restored items are this run's unsaved ones at once.
        EXPECT_EQ(QFile::exists(Form().RecoveryFile), c.Count > 0);
        if (c.Count > 0) {
            // The values 1.5 and 1e-7 must come back from the text to the last bit.
            EXPECT_EQ(ItemList.X[1], 0x1.8p+0);
            EXPECT_EQ(ItemList.X[2], 0x1.ad7f29abcaf48p-24);
            EXPECT_EQ(Entry(u"Zpět"_s)->text(), u"Zpět: Obnovit položky z minula"_s);
        }
        // The next case must find neither file, or its checks for existence would tell nothing.
        QFile::remove(file);
        QFile::remove(Form().RecoveryFile);
        Form().KeepUnsavedItems();
    }
}

// A recovery file with a line cut short keeps its good lines and names the bad one; the file
// stays until the user answers. A folder in its place is said once, not at every start.
TEST_F(THistoryTest, RecoveryOffersTheGoodLinesAndReportsAFolderOnce) {
    const QString file = Path(u"data/predesla.csv"_s);
    ASSERT_TRUE(QDir().mkpath(Path(u"data"_s)));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("X,Y\r\n1.5,-2\r\n1e-7,\r\n4,5\r\n");
    }
    ResetProgramState(0);
    Document().ForgetHistory();
    Dialogs.Boxes.clear();
    Dialogs.RecoveryAnswer = TRecoveryAnswer::Later;
    Form().OfferRecovery(file);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              u"Obnovit položky z minula?\n\nTyto řádky souboru obnovy nelze přečíst a "
              u"obnoveny nebudou:\nŘádek 3: „1e-7,“"_s);
    EXPECT_TRUE(QFile::exists(file));
    Form().RecoveryFile = Path(u"data/neulozene-polozky.csv"_s);
    // The same file is offered again, now accepted. Of its three rows two are good, so (4; 5)
    // moves up to be item 2.
    Dialogs.RecoveryAnswer = TRecoveryAnswer::Restore;
    Form().OfferRecovery(file);
    ASSERT_EQ(ItemList.Count, 2);
    EXPECT_EQ(ItemList.X[2], 4.0);
    QFile::remove(Form().RecoveryFile);
    Document().ForgetHistory();

    const QString folder = Path(u"data/slozka.csv"_s);
    // A folder that bears the name of a recovery file can be neither read nor replaced as one.
    ASSERT_TRUE(QDir().mkpath(folder));
    Dialogs.Boxes.clear();
    // Two starts but one message; the folder itself stays in place.
    for (int start = 0; start < 2; ++start)
        Form().OfferRecovery(folder);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Message);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.startsWith(u"Na místě souboru obnovy"_s));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Unsaved items reach the recovery file when the timer a change started fires, and leave it when
// nothing would be lost any more: saved, or the list emptied.
TEST_F(THistoryTest, RecoveryTimerKeepsUnsavedItemsUntilNothingWouldBeLost) {
    Form().RecoveryFile = Path(u"data/neulozene-polozky.csv"_s);
    const QTimer& timer = *Form().RecoveryTimer;
    const auto recovered = [this] {
        QFile file(Form().RecoveryFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    // Marking the list as saved takes the file away at once. After emptying the list it is the
    // next run of the timer's handler that does so.
    const std::function<void()> ends[] = {[this] { Document().MarkSaved(); },
                                          [this] {
                                              Document().RemoveAll();
                                              Form().RecoveryTimerTimer();
                                          }};
    for (const auto& end : ends) {
        ResetProgramState(0);
        Document().ForgetHistory();
        // A timer still running from the case before would hide that the change below failed to
        // start it.
        Form().RecoveryTimer->stop();
        AddTyped(u"1.5"_s, u"-2"_s);
        ASSERT_TRUE(timer.isActive());
        EXPECT_TRUE(timer.isSingleShot());
        EXPECT_EQ(timer.interval(), 30'000);
        // Calls the handler directly instead of waiting 30 seconds. The timer is then still
        // counting, so the handler itself has to stop it.
        Form().RecoveryTimerTimer();
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(recovered(), QByteArray("X,Y\r\n1.5,-2\r\n"));
        AddTyped(u"1e-7"_s, u"3"_s);
        ASSERT_TRUE(timer.isActive());
        Form().RecoveryTimerTimer();
        // The file is written anew with the whole list, not extended by the new item. The number
        // 1e-7 is written as "1e-07".
        EXPECT_EQ(recovered(), QByteArray("X,Y\r\n1.5,-2\r\n1e-07,3\r\n"));
        end();
        EXPECT_FALSE(QFile::exists(Form().RecoveryFile));
    }
}

// The recovery file is the user's alone; one that cannot be written is said once and the
// program goes on.
TEST_F(THistoryTest, RecoveryFileIsPrivateAndAFailedWriteIsSaidOnce) {
    namespace fs = std::filesystem;
    ResetProgramState(0);
    Document().ForgetHistory();
    // The folder does not exist yet; the first write has to create it, with its permissions.
    Form().RecoveryFile = Path(u"soukrome/neulozene-polozky.csv"_s);
    AddTyped(u"1"_s, u"2"_s);
    Form().RecoveryTimerTimer();
#ifndef _WIN32
    // Windows has no such modes: the folder under %APPDATA% is the user's own.
    EXPECT_EQ(fs::status(Form().RecoveryFile.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // A folder also needs the execute right, without which its owner could not enter it.
    EXPECT_EQ(fs::status(Path(u"soukrome"_s).toStdString()).permissions(), fs::perms::owner_all);
#endif
    Form().KeepUnsavedItems();
    Document().MarkSaved();

    {
        // A plain file stands where the next recovery path needs a folder, so nothing can be
        // created below it and each write fails.
        QFile plain(Path(u"soubor"_s));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    Form().RecoveryFile = Path(u"soubor/neulozene-polozky.csv"_s);
    Dialogs.Boxes.clear();
    // Two changes and two failed writes give one message. The timer must start again after the
    // first failure, so saving is still being tried.
    for (const QString& x : {u"3"_s, u"4"_s}) {
        AddTyped(x, u"5"_s);
        ASSERT_TRUE(Form().RecoveryTimer->isActive());
        Form().RecoveryTimerTimer();
    }
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Message);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.startsWith(u"Neuložené položky nelze průběžně ukládat"_s));
    // The item from the first part and the two added here: a failed write costs no items.
    EXPECT_EQ(ItemList.Count, 3);
}

// Each instance has its own recovery file; the next start offers every one whose instance has
// ended, and not the file of one still running.
TEST_F(THistoryTest, EachInstanceKeepsItsOwnRecoveryFile) {
    // The process number in the name keeps two instances running at once from writing over each
    // other's file.
    EXPECT_TRUE(TForm1::RecoveryPath().endsWith(
        u"/neulozene-polozky-%1.csv"_s.arg(QCoreApplication::applicationPid())));
    const QString folder = Path(u"obnova"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two names fit the pattern of recovery files; jiny.csv does not and must never be offered.
    for (const QString& name : {u"neulozene-polozky-1.csv"_s, u"neulozene-polozky-2.csv"_s, u"jiny.csv"_s}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("X,Y\r\n1,2\r\n");
    }
    // The held lock plays an instance still running with file 2. tryLock(0) does not wait, so a
    // lock that is already taken fails the test at once.
    QLockFile running(QDir(folder).filePath(u"neulozene-polozky-2.csv.lock"_s));
    ASSERT_TRUE(running.tryLock(0));
    ResetProgramState(0);
    Document().ForgetHistory();
    Dialogs.Boxes.clear();
    Dialogs.RecoveryAnswer = TRecoveryAnswer::Later;
    Form().OfferRecoveries(folder);
    // Only file 1 is offered: file 2 is locked and jiny.csv has a foreign name.
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::RecoveryQuestion);
    running.unlock();
    Dialogs.Boxes.clear();
    Form().OfferRecoveries(folder);
    // With the lock released file 2 is offered as well, and file 1 again because the answer
    // "Later" kept it.
    EXPECT_EQ(Dialogs.Boxes.size(), 2u);
}

TEST_F(THistoryTest, ContextMenuEntriesFollowTheSixAndKeysActOutsideTheFields) {
    ShowActive();
    QStringList shown;
    // Has to be set before the event is sent: an open menu runs its own event loop, in which this
    // timer reads the entries and closes the menu so that sendEvent can return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                shown << a->text();
            menu->close();
        }
    });
    const QPoint at(20, 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Form().Controls().Image1->mapToGlobal(at),
                            Qt::NoModifier);
    QApplication::sendEvent(Form().Controls().Image1, &click);
    // After the six, with the other windows' entries around them.
    EXPECT_EQ(
        shown.mid(shown.indexOf(u"Zpět"_s) - 1, 5),
        QStringList({u""_s, u"Zpět"_s, u"Znovu"_s, u"Odebrat všechny položky"_s, u"Tabulka položek…"_s}));
    EXPECT_EQ(Entry(u"Zpět"_s)->shortcut().toString(), u"Ctrl+Z"_s);
    EXPECT_EQ(Entry(u"Znovu"_s)->shortcuts(),
              QList<QKeySequence>({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}));
    EXPECT_EQ(Entry(u"Tabulka položek…"_s)->shortcut().toString(), u"Ctrl+L"_s);
}

TEST_F(THistoryTest, KeysUndoAndRedoOutsideTheTextFields) {
    // Key presses reach a widget's shortcuts only in an active window, so it is shown and
    // activated first.
    ShowActive();
    Typed(u"1"_s, u"2"_s);
    Typed(u"3"_s, u"4"_s);
    // Leaves one item and a removal to undo, so the count goes 1, 2, 1 with each undo and redo.
    Form().Controls().Button3->click();
    ASSERT_EQ(ItemList.Count, 1);
    struct Case {
        const char* Name;
        QWidget* Focus;
    } const cases[] = {{"Odebrat položku", Form().Controls().Button3}, {"Nahoru", Form().Controls().BitBtn1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Focus->setFocus();
        // Undo and redo run twice, the second time with Ctrl+Y, so each case ends with one item as
        // it began.
        QTest::keyClick(c.Focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ItemList.Count, 2);
        QTest::keyClick(c.Focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ItemList.Count, 1);
        QTest::keyClick(c.Focus, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(c.Focus, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(ItemList.Count, 1);
    }
    // In a value field and in the memo Ctrl+Z undoes the typing there, not the list.
    for (QWidget* field :
         {static_cast<QWidget*>(Form().Controls().Edit10), static_cast<QWidget*>(Form().Controls().Memo1)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        // Moves the cursor to the end, so the typed character is added to the text and replaces no
        // selection.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, u"9"_s);
        // The memo keeps its text in the property "plainText", the value field in "text".
        const QString typed =
            field->property(field == Form().Controls().Memo1 ? "plainText" : "text").toString();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(field->property(field == Form().Controls().Memo1 ? "plainText" : "text").toString(), typed);
        // The undo was used up by the field; had it reached the list, the removed item would be
        // back and the count 2.
        EXPECT_EQ(ItemList.Count, 1);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

} // namespace
