// The program's keys in every window: undo and redo wherever the focus is, the item commands'
// and the windows' keys in the windows beside the main one.
#include "tests/commands/CommandTest.h"

#include "app/chartwindow/ChartWindow.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "model/ItemList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

// The items and the main window's item fields.
struct TItems {
    TItems(const TForm1& Form)
        : X(Bits(ItemList.X + 1, static_cast<std::size_t>(ItemList.Count))),
          Y(Bits(ItemList.Y + 1, static_cast<std::size_t>(ItemList.Count))),
          Fields({Form.Controls().Edit1->text(), Form.Controls().Edit10->text(),
                  Form.Controls().Edit2->text(), Form.Controls().Edit3->text()}) {}
    bool operator==(const TItems&) const = default;
    std::vector<std::uint64_t> X, Y;
    QStringList Fields;
};

class TKeysTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        ShowActive();
        Form().DecimalSeparator = u'.';
        // With the buttons, each click one step.
        for (const auto& [x, y] : {std::pair{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"3"_s, u"5"_s}}) {
            Form().Controls().Button1->click();
            Form().Controls().Edit10->setText(x);
            Form().Controls().Edit2->setText(y);
            Form().Controls().Button2->click();
        }
    }
    static void Press(QWidget* Focus, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::ControlModifier) {
        QTest::keyClick(Focus, Key, Modifiers);
    }
};

// The memo has the focus at start-up, after a file is opened and after a click into its text. The
// texts the program puts there have no undo: Ctrl+Z is the list's, after the typing there, if any,
// has been taken back.
TEST_F(TKeysTest, CtrlZWithTheMemoFocusedUndoesTheList) {
    QPlainTextEdit* memo = Form().Controls().Memo1;
    WriteFile(u"dva.csv"_s, "X;Y\r\n7;8\r\n9;10\r\n");
    struct Case {
        const char* Name;
        std::function<void()> Command;
        std::int32_t CountAfter;
        QString UndoCaption;
    } const cases[] = {
        {"Odebrat všechny položky", [this] { Form().RemoveAllClick(); }, 0,
         u"Zpět: Odebrat všechny položky"_s},
        {"Otevřít položky (Ctrl+O)",
         [this, memo] {
             Dialogs.FileName = Path(u"dva.csv"_s);
             Press(memo, Qt::Key_O);
         },
         2, u"Zpět: Otevřít položky"_s},
        {"Odebrat položku", [this] { Form().Controls().Button3->click(); }, 2, u"Zpět: Odebrat položku"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TItems before(Form());
        c.Command();
        ASSERT_EQ(ItemList.Count, c.CountAfter);
        EXPECT_EQ(Entry(u"Zpět"_s)->text(), c.UndoCaption);
        memo->setFocus();
        ASSERT_TRUE(memo->hasFocus());
        Press(memo, Qt::Key_Z);
        EXPECT_TRUE(TItems(Form()) == before);
        Press(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ItemList.Count, c.CountAfter);
        Press(memo, Qt::Key_Y);
        EXPECT_EQ(ItemList.Count, c.CountAfter);
        Press(memo, Qt::Key_Z);
        EXPECT_TRUE(TItems(Form()) == before);
    }
    // What the user typed into the memo goes back first, then the list.
    const TItems atStart(Form());
    const QString text = MemoTextOf(Form());
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, u"xy"_s);
    Press(memo, Qt::Key_Z);
    EXPECT_EQ(MemoTextOf(Form()), text);
    EXPECT_TRUE(TItems(Form()) == atStart);
    Press(memo, Qt::Key_Z);
    EXPECT_FALSE(TItems(Form()) == atStart);
    EXPECT_EQ(MemoTextOf(Form()), text);
}

// A value field written by the program has nothing of its own to undo either.
TEST_F(TKeysTest, CtrlZInAnUntouchedValueFieldUndoesTheList) {
    Form().Controls().Button3->click();
    ASSERT_EQ(ItemList.Count, 2);
    QLineEdit* field = Form().Controls().Edit10;
    field->setFocus();
    Press(field, Qt::Key_Z);
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(field->text(), u"3"_s);
    // Typed into, it takes its own typing back first.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, u"4"_s);
    Press(field, Qt::Key_Z);
    EXPECT_EQ(field->text(), u"3"_s);
    EXPECT_EQ(ItemList.Count, 3);
    // Then the list: the save of item 3 before its removal.
    Press(field, Qt::Key_Z);
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_EQ(ItemList.X[3], 0.0);
    EXPECT_EQ(field->text(), u"0"_s);
}

// Each window beside the main one runs the main window's own actions for its keys.
TEST_F(TKeysTest, EveryWindowsKeysActInEveryWindow) {
    struct TWindowCase {
        const char* Name;
        std::function<QWidget*()> Focus; // opens the window, gives the focus a field or the grid
    } const windows[] = {
        {"Graf regrese",
         [this]() -> QWidget* {
             Form().ChartWindowClick();
             return SideWindow<TChartWindow>()->Area;
         }},
        {"Graf regrese, a own line's field",
         [this]() -> QWidget* {
             Form().ChartWindowClick();
             return SideWindow<TChartWindow>()->findChild<QLineEdit*>();
         }},
        {"Tabulka položek",
         [this]() -> QWidget* {
             Form().ItemTableClick();
             return SideWindow<TItemTableWindow>()->View();
         }},
        {"Statistika regrese, the prediction's field",
         [this]() -> QWidget* {
             Form().StatisticsClick();
             return SideWindow<TStatisticsWindow>()->PredictionX;
         }},
    };
    for (const TWindowCase& w : windows) {
        SCOPED_TRACE(w.Name);
        QWidget* focus = w.Focus();
        ASSERT_NE(focus, nullptr);
        QWidget* window = focus->window();
        QApplication::setActiveWindow(window);
        focus->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        Dialogs.Boxes.clear();
        Dialogs.FileName.clear();
        Press(focus, Qt::Key_S);
        Press(focus, Qt::Key_O);
        ASSERT_EQ(Dialogs.Boxes.size(), 2u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::SaveFile);
        EXPECT_EQ(Dialogs.Boxes[0].Text, u"Uložit položky"_s);
        EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::OpenFile);

        QGuiApplication::clipboard()->clear();
        Press(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"X\tY\r\n1\t2\r\n2\t3\r\n3\t5\r\n"_s);
        QGuiApplication::clipboard()->setText(u"4\t6\r\n"_s);
        Press(focus, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ItemList.Count, 4);
        Press(focus, Qt::Key_Z);
        EXPECT_EQ(ItemList.Count, 3);
        Press(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ItemList.Count, 4);
        Press(focus, Qt::Key_Z);
        Press(focus, Qt::Key_Y);
        EXPECT_EQ(ItemList.Count, 4);
        Press(focus, Qt::Key_Z);
        EXPECT_EQ(ItemList.Count, 3);

        // The windows' own keys: each shows its window, whichever window has the focus.
        const auto shown = [this]<typename TWindow>(TWindow*) {
            auto* side = SideWindow<TWindow>();
            return side && side->isVisible();
        };
        const std::pair<Qt::Key, std::function<bool()>> opens[] = {
            {Qt::Key_G, [&] { return shown(static_cast<TChartWindow*>(nullptr)); }},
            {Qt::Key_L, [&] { return shown(static_cast<TItemTableWindow*>(nullptr)); }},
            {Qt::Key_T, [&] { return shown(static_cast<TStatisticsWindow*>(nullptr)); }},
        };
        const auto closeOthers = [this, window] {
            for (QWidget* side : Form().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (side->isWindow() && side != window)
                    side->close();
        };
        for (const auto& [key, open] : opens) {
            closeOthers();
            QApplication::setActiveWindow(window);
            focus->setFocus();
            Press(focus, key);
            EXPECT_TRUE(open()) << QKeySequence(key).toString().toStdString();
        }
        closeOthers();
        window->close();
        EXPECT_TRUE(std::none_of(Dialogs.Boxes.begin(), Dialogs.Boxes.end(),
                                 [](const TRecordedBox& Box) { return Box.Kind == TRecordedBox::Error; }));
        QApplication::setActiveWindow(&Form());
    }
}

} // namespace
