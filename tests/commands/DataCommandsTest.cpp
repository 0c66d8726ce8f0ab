// Items in and out of the window: open, save, paste and copy, the chart as a picture, a dropped
// file. Dialogs are answered by the recorder; after new items the window is as after an Add.
#include "tests/commands/CommandTest.h"

#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <bit>
#include <cstdint>

namespace {

using namespace Qt::StringLiterals;

// The points (1,2), (2,3) and (3,5) lie near a line but not on it, so slope, intercept and fit
// quality all come out as distinct, recognisable numbers.
const QByteArray WorkedExample = "X;Y\r\n1;2\r\n2;3\r\n3;5\r\n";

// Every write into the six fields and the memo, in order: "Edit1=3 z 3".
struct TWriteLog {
    // Connects to the fields as they are now, so only changes after construction are logged.
    // QLineEdit emits textChanged only when the text differs, so writing the same text again
    // leaves no entry. The connections capture this and have no context object: the log must not
    // be copied, and the fields must not change after it is gone.
    explicit TWriteLog(TForm1& Form) {
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"Edit1", Form.Controls().Edit1}, {"Edit10", Form.Controls().Edit10},
            {"Edit2", Form.Controls().Edit2}, {"Edit3", Form.Controls().Edit3},
            {"Edit6", Form.Controls().Edit6}, {"Edit7", Form.Controls().Edit7}};
        for (const auto& entry : fields) {
            // The lambda keeps this pointer after the array is gone, which works because it points
            // to a string literal.
            const char* name = entry.first;
            QObject::connect(entry.second, &QLineEdit::textChanged, [this, name](const QString& Text) {
                Writes << QString::fromUtf8(name) + u'=' + Text;
            });
        }
        // The memo's text is not recorded, only the moment of its change among the field writes.
        QObject::connect(Form.Controls().Memo1, &QPlainTextEdit::textChanged,
                         [this] { Writes << u"Memo1"_s; });
    }
    QStringList Writes;
};

class TDataCommandsTest : public TCommandWindowTest {
protected:
    // The base set-up comes first, because Form() is used right after it. The dot is fixed here
    // since the expected texts, such as "1.5", are written with it.
    void SetUp() override {
        TCommandWindowTest::SetUp();
        Form().DecimalSeparator = u'.';
    }
    // ItemList is one global list shared by all forms, so tests that need a fresh start assign an
    // empty one to it.
    std::int32_t Count() const { return ItemList.Count; }
};

TEST_F(TDataCommandsTest, OpenAsksThenReplacesTheList) {
    AddTyped(u"7"_s, u"8"_s);
    AddTyped(u"9"_s, u"10"_s);
    WriteFile(u"example.csv"_s, WorkedExample);
    Dialogs.FileName = Path(u"example.csv"_s);

    // With the answer no, the file dialog still comes first and the question second, since the
    // question names the chosen file. The two typed items must survive.
    Dialogs.Answer = false;
    Form().OpenItemsClick();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::OpenFile);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Otevřít položky"_s);
    EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::Question);
    EXPECT_EQ(Dialogs.Boxes[1].Text, u"Nahradit 2 položky obsahem souboru „example.csv“?"_s);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"2 z 2"_s);

    Dialogs.Answer = true;
    Form().OpenItemsClick();
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(ItemList.Current, 3);
    // Items are numbered from 1. Hexadecimal literals compare the exact doubles: 0x1.4p+2 is 1.25
    // times 4, the 5 of the third row.
    EXPECT_EQ(ItemList.X[1], 0x1p+0);
    EXPECT_EQ(ItemList.Y[3], 0x1.4p+2);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"3 z 3"_s);
    // The fit of the example by hand: the means are 2 and 10/3, the sum of products of deviations
    // is 3 and that of squared x deviations 2. The slope is 3/2 = 1.5, the intercept 10/3 - 3 =
    // 0.333..., and the squared correlation 9 / (2 * 14/3) = 0.964285...
    EXPECT_EQ(Form().Controls().Edit3->text(), u"1.5"_s);
    EXPECT_EQ(Form().Controls().Edit6->text(), u"0.333333333333333"_s);
    EXPECT_EQ(Form().Controls().Edit7->text(), u"0.964285714285714"_s);
}

TEST_F(TDataCommandsTest, QuestionCountsItemsInCzech) {
    WriteFile(u"one.csv"_s, "1;2\r\n");
    Dialogs.FileName = Path(u"one.csv"_s);
    Form().OpenItemsClick(); // empty list: no question
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    // Czech has three forms here: one for 1, one for 2 to 4, one from 5 up. The cases 4 and 5
    // stand on both sides of the last border.
    for (const auto& [n, expected] :
         {std::pair{1, u"Nahradit 1 položku"_s}, std::pair{4, u"Nahradit 4 položky"_s},
          std::pair{5, u"Nahradit 5 položek"_s}}) {
        // The list holds one item from the file just opened. Refusing each question leaves the
        // count at n, so every case builds on the one before.
        while (Count() < n)
            Form().Button1Click();
        // Cleared in each round so that index 1 is this round's question, after its file dialog.
        Dialogs.Boxes.clear();
        Dialogs.Answer = false;
        Form().OpenItemsClick();
        ASSERT_EQ(Dialogs.Boxes.size(), 2u);
        EXPECT_TRUE(Dialogs.Boxes[1].Text.startsWith(expected + u" obsahem"_s))
            << Dialogs.Boxes[1].Text.toStdString();
    }
}

// The same list reached by opening a file and by an Add: the same writes in the same order, the
// same chart, the memo reloaded, the blink started.
TEST_F(TDataCommandsTest, OpenShowsTheListExactlyAsAnAddDoes) {
    // Brings the target to two items, spoils the memo and stops the timer, then makes one change
    // by either road. What is found afterwards can therefore come only from that change.
    const auto run = [this](TForm1& Target, bool ByOpen, QImage& Chart, bool& Blinks) {
        AddTyped(Target, u"1"_s, u"2"_s);
        AddTyped(Target, u"2"_s, u"3"_s);
        Target.Controls().CheckBox2->setChecked(false);
        Target.Controls().Memo1->setPlainText(Marker);
        Target.Timer1->stop();
        // Created after the preparation, so that the typed items and the marker are not in the
        // log.
        TWriteLog log(Target);
        if (ByOpen)
            Target.OpenItemsFile(Path(u"items.csv"_s), true);
        else
            Target.Button1Click();
        // A copy of the picture, so that later drawing on the form cannot alter what is compared.
        Chart = Target.Controls().Image1->Picture.copy();
        Blinks = Target.Timer1->isActive();
        EXPECT_EQ(MemoTextOf(Target), FileText(u"uvod.txt"_s));
        return log.Writes;
    };
    // The last row is 0;0 to match the item that Button1Click appends after the two typed ones.
    WriteFile(u"items.csv"_s, "1;2\r\n2;3\r\n0;0\r\n");
    QImage openChart, addChart;
    bool openBlinks = false, addBlinks = false;
    const QStringList opened = run(Form(), true, openChart, openBlinks);

    // Both forms work on the same globals. Without this reset the second run would start from the
    // three items and the fit of the first.
    ItemList = TItemList{};
    FitResult = TFitResult{};
    // Declared before the form that refers to it, so it is destroyed after it.
    TDocument secondData;
    TForm1 second(secondData, Dialogs);
    second.DecimalSeparator = u'.';
    const QStringList added = run(second, false, addChart, addBlinks);

    EXPECT_EQ(opened, added);
    EXPECT_EQ(opened.front(), u"Edit1=3 z 3"_s);
    EXPECT_TRUE(openChart == addChart);
    EXPECT_EQ(openBlinks, addBlinks);
    // Equality alone would also hold if neither road started the timer.
    EXPECT_TRUE(openBlinks);
}

TEST_F(TDataCommandsTest, FragmentRulesStayAndAFitFaultKeepsTheLastFit) {
    AddTyped(u"1"_s, u"2"_s);
    Form().Controls().CheckBox2->setChecked(true);
    WriteFile(u"items.csv"_s, WorkedExample);
    // The false argument opens without the question, although the list is not empty.
    Form().OpenItemsFile(Path(u"items.csv"_s), false);
    // No fragment belongs to the command: the fit brings the introduction back.
    EXPECT_EQ(MemoTextOf(Form()), FileText(u"uvod.txt"_s));

    // The slope of the worked example, kept to show that the failed fit below does not overwrite
    // it.
    const QString a = Form().Controls().Edit3->text();
    // 1e200 is a valid double, so the file reads without fault. Its square, 1e400, is beyond the
    // largest double of about 1.8e308, so it is the fit that overflows.
    WriteFile(u"huge.csv"_s, "1;2\r\n1e200;3\r\n");
    Dialogs.Boxes.clear();
    // Run guarded, as the start-up runs it for a file named on the command line.
    Guarded(Dialogs, [this] { Form().OpenItemsFile(Path(u"huge.csv"_s), false); });
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Floating point overflow."_s);
    EXPECT_EQ(Count(), 2); // the items are in, as after an Add
    EXPECT_EQ(Form().Controls().Edit1->text(), u"2 z 2"_s);
    EXPECT_EQ(Form().Controls().Edit3->text(), a);
}

TEST_F(TDataCommandsTest, BadFileChangesNothing) {
    AddTyped(u"7"_s, u"8"_s);
    WriteFile(u"bad.csv"_s, "X;Y\r\n1;2\r\n3;abc\r\n");
    Dialogs.FileName = Path(u"bad.csv"_s);
    TWriteLog log(Form());
    // Run through the menu entry, by which the fault arrives as a recorded error box.
    Entry(u"Otevřít položky…"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::Error);
    EXPECT_EQ(Dialogs.Boxes[1].Text,
              u"Soubor \"%1\" nelze načíst. Řádek 3: „abc“ není reálné číslo."_s.arg(Path(u"bad.csv"_s)));
    // The row 1;2 before the fault is valid, yet it is not taken: the whole file must be read
    // before the list changes.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ItemList.X[1], 0x1.cp+2);
    EXPECT_TRUE(log.Writes.isEmpty());
}

TEST_F(TDataCommandsTest, HeaderOnlyFileEmptiesTheListAsARemoveOfTheLastDoes) {
    AddTyped(u"7"_s, u"8"_s);
    const QString a = Form().Controls().Edit3->text();
    WriteFile(u"empty.csv"_s, "X;Y\r\n");
    Form().OpenItemsFile(Path(u"empty.csv"_s), false);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"0 z 0"_s);
    // With no items there is nothing to fit, and the field keeps the value it had for the single
    // item.
    EXPECT_EQ(Form().Controls().Edit3->text(), a);
}

TEST_F(TDataCommandsTest, SaveWritesTheListAndCancelWritesNothing) {
    AddTyped(u"2.5"_s, u"-1"_s);
    AddTyped(u"1e-7"_s, u"3"_s);
    Form().SaveItemsClick(); // cancelled
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::SaveFile);
    EXPECT_EQ(Dialogs.OfferedName, u"polozky.csv"_s);

    Dialogs.FileName = Path(u"polozky.csv"_s);
    Form().SaveItemsClick();
    QFile file(Dialogs.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With a decimal dot the columns are parted by a comma, and the typed 1e-7 is written with a
    // two-digit exponent.
    EXPECT_EQ(file.readAll(), QByteArray("X,Y\r\n2.5,-1\r\n1e-07,3\r\n"));
    // A QFile that is open cannot be opened again, and this object is used once more below.
    file.close();

    // A decimal comma would clash with a comma between columns, so the columns change to a
    // semicolon. 1e-07 has no decimal mark and stays as it was.
    Form().DecimalSeparator = u',';
    Form().SaveItemsClick();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("X;Y\r\n2,5;-1\r\n1e-07;3\r\n"));
}

TEST_F(TDataCommandsTest, FailedSaveNamesThePathAndKeepsTheList) {
    AddTyped(u"1"_s, u"2"_s);
    // A folder under the chosen name makes writing a file there fail.
    QDir(Path({})).mkdir(u"folder"_s);
    Dialogs.FileName = Path(u"folder"_s);
    Entry(u"Uložit položky jako…"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::Error);
    // Only the beginning is compared, because the reason after it depends on the system.
    EXPECT_TRUE(Dialogs.Boxes[1].Text.startsWith(u"Soubor \"%1\" nelze uložit. "_s.arg(Path(u"folder"_s))))
        << Dialogs.Boxes[1].Text.toStdString();
    EXPECT_EQ(Count(), 1);
}

TEST_F(TDataCommandsTest, PasteAppendsAllOrNothing) {
    AddTyped(u"7"_s, u"8"_s);
    QGuiApplication::clipboard()->setText(u"X\tY\r\n1\t2\r\n2\t3\r\n"_s);
    Form().PasteItemsClick();
    // One item was there and two rows are added; the header row is recognised and not counted as
    // an item.
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(ItemList.Current, 3);
    EXPECT_EQ(Form().Controls().Edit1->text(), u"3 z 3"_s);
    EXPECT_EQ(Form().Controls().Edit2->text(), u"3"_s);

    QGuiApplication::clipboard()->setText(u"1\t2\r\nx\t3\r\n"_s);
    Entry(u"Vložit položky ze schránky"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Obsah schránky nelze vložit. Řádek 2: „x“ není reálné číslo."_s);
    EXPECT_EQ(Count(), 3);

    // The list's bound holds for the items already in it.
    while (Count() < MaxItems - 1) {
        // Added straight to the list, without the form's refit and redraw for each of nearly ten
        // thousand items.
        ItemList.AddItem();
    }
    QGuiApplication::clipboard()->setText(u"1\t2\r\n3\t4\r\n"_s);
    Entry(u"Vložit položky ze schránky"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Text,
              u"Obsah schránky nelze vložit. Řádek 2: další položka se do seznamu nevejde, "
              u"seznam pojme nejvýše 10\u00a0000 položek."_s);
    EXPECT_EQ(Count(), MaxItems - 1);
}

TEST_F(TDataCommandsTest, CopyGivesTwoTabSeparatedColumns) {
    // Typed input takes a comma as well as a dot, whatever the separator in force: 1,5 is read as
    // one and a half.
    AddTyped(u"1,5"_s, u"2"_s);
    AddTyped(u"-3"_s, u"0.1"_s);
    Form().DecimalSeparator = u',';
    Form().CopyItemsClick();
    // The tab cannot be mistaken for a decimal mark, so the columns stay the same with either
    // separator.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"X\tY\r\n1,5\t2\r\n-3\t0,1\r\n"_s);
    // What was copied pastes back as the same items.
    Form().PasteItemsClick();
    ASSERT_EQ(Count(), 4);
    // The pasted items 3 and 4 follow the originals 1 and 2 and must equal them exactly.
    EXPECT_EQ(ItemList.X[3], ItemList.X[1]);
    EXPECT_EQ(ItemList.Y[4], ItemList.Y[2]);
}

TEST_F(TDataCommandsTest, ChartPictureIsTheSurfacePixelForPixel) {
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"3"_s, u"5"_s);
    Dialogs.FileName = Path(u"graf.png"_s);
    Form().SaveChartClick();
    EXPECT_EQ(Dialogs.OfferedName, u"graf.png"_s);
    QImage saved(Dialogs.FileName, "PNG");
    ASSERT_EQ(saved.size(), QSize(342, 184));
    // Images of different formats compare as unequal, so both sides are brought to one format
    // before the pixels are compared.
    const QImage surface = Form().ChartSurface().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) == surface);

    Form().CopyChartClick();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == surface);
}

TEST_F(TDataCommandsTest, EightEntriesWithTheirShortcutsInTheContextMenu) {
    struct TEntry {
        QString Caption;
        QString Keys;
    } const entries[] = {
        {u"Otevřít položky…"_s, u"Ctrl+O"_s},
        {u"Příklady dat…"_s, u""_s},
        {u"Uložit položky"_s, u"Ctrl+S"_s},
        {u"Uložit položky jako…"_s, u"Ctrl+Shift+S"_s},
        {u"Vložit položky ze schránky"_s, u"Ctrl+Shift+V"_s},
        {u"Kopírovat položky"_s, u"Ctrl+Shift+C"_s},
        {u"Uložit graf jako obrázek…"_s, u""_s},
        {u"Kopírovat graf"_s, u""_s},
    };
    // A right click on the chart reaches the window, whose menu holds the eight entries in its font.
    ShowActive();
    QStringList shown;
    QFont menuFont;
    // The menu runs its own event loop inside sendEvent, so the timer must be set before. It fires
    // within that loop, reads the entries and closes the menu; without the close, sendEvent would
    // not return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                shown << a->text();
            menuFont = menu->font();
            menu->close();
        }
    });
    const QPoint at(20, 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Form().Controls().Image1->mapToGlobal(at),
                            Qt::NoModifier);
    QApplication::sendEvent(Form().Controls().Image1, &click);
    // The eight come first, in this order; the entries of the item history follow them.
    EXPECT_EQ(shown.mid(0, 9),
              QStringList({u"Otevřít položky…"_s, u"Příklady dat…"_s, u"Uložit položky"_s,
                           u"Uložit položky jako…"_s, u"Vložit položky ze schránky"_s, u"Kopírovat položky"_s,
                           u""_s, u"Uložit graf jako obrázek…"_s, u"Kopírovat graf"_s}));
    EXPECT_EQ(menuFont, Form().font());
    for (const TEntry& e : entries) {
        SCOPED_TRACE(e.Caption.toStdString());
        QAction* action = Entry(e.Caption);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut().toString(), e.Keys);
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        // The action must belong to the window itself for its shortcut to work while the menu is
        // closed.
        EXPECT_TRUE(Form().actions().contains(action));
    }
}

// The shortcuts act from every field and the memo; the keys the fields own stay theirs.
TEST_F(TDataCommandsTest, ShortcutsActWhereverTheFocusIs) {
    // Focus and window shortcuts need an active window.
    ShowActive();
    for (QWidget* focus : std::initializer_list<QWidget*>{Form().Controls().Edit10, Form().Controls().Memo1,
                                                          Form().Controls().Button1}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // Emptied in each round, so that a count of 1 proves this round's paste.
        ItemList = TItemList{};
        focus->setFocus();
        QGuiApplication::clipboard()->setText(u"1\t2\r\n"_s);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Count(), 1);
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The pasted text had no header and the copied one has, so the clipboard shows that the
        // copy took place.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"X\tY\r\n1\t2\r\n"_s);
    }
    // Ctrl+V in a field pastes into the field, not into the list.
    Form().Controls().Edit10->setFocus();
    Form().Controls().Edit10->clear();
    QGuiApplication::clipboard()->setText(u"42"_s);
    QTest::keyClick(Form().Controls().Edit10, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form().Controls().Edit10->text(), u"42"_s);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TDataCommandsTest, DroppedFileOpensAsOpenDoes) {
    WriteFile(u"example.csv"_s, WorkedExample);
    AddTyped(u"7"_s, u"8"_s);
    // The memo receives drag events on its viewport, and text fields have drop handling of their
    // own, so each must still lead to the window's opening.
    for (QWidget* target : std::initializer_list<QWidget*>{&Form(), Form().Controls().Memo1->viewport(),
                                                           Form().Controls().Edit10}) {
        SCOPED_TRACE(target->objectName().toStdString());
        ItemList = TItemList{};
        // One item is needed for the question to be asked, since an empty list is replaced without
        // it.
        Form().Button1Click();
        Dialogs.Boxes.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path(u"example.csv"_s))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The file is opened only after the drop event has returned, so the count is polled while
        // events are processed.
        QTRY_COMPARE(Count(), 3);
        // The file name came with the drop, so the question is the only box and no file dialog
        // precedes it.
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Question);
    }
}

} // namespace
