// The class chart window beside the main one: opened by Ctrl+G, following the list, and dragging
// points, which ends in the same writes as "Uložit položku".
#include "app/chartwindow/ChartWindow.h"
#include "app/chartwindow/ChartBar.h"
#include "app/shared/ProgramState.h"
#include "app/sheetswindow/WorksheetsDialog.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "tests/app/WindowFixture.h"
#include "tests/classchart/RunTool.h"
#include "tests/regression/SameBits.h"
#include "tests/textfile/FileSizeLimit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Everything a Save writes: the list, the fit, the fields, the memo and the main chart's pixels.
struct TWritten {
    // A copy of the whole program list, on the heap, so that later changes to ItemList do not
    // reach a snapshot already taken.
    std::unique_ptr<TItemList> List;
    TFitResult Fit;
    QStringList Fields;
    QString Memo;
    QImage Chart;
};

class TChartWindowTest : public TWindowTest {
protected:
    // Items added and saved through the main window, as a user types them.
    void AddItems(const std::vector<std::pair<QString, QString>>& Items) {
        for (const auto& [x, y] : Items) {
            Form().Button1Click();
            SaveItemAt(ItemList.Current, x, y);
        }
    }

    TWritten Written() {
        TWritten w{
            std::make_unique<TItemList>(ItemList), FitResult, {}, MemoTextOf(Form()), Form().ChartSurface()};
        for (QLineEdit* field : {Form().Controls().Edit1, Form().Controls().Edit10, Form().Controls().Edit2,
                                 Form().Controls().Edit3, Form().Controls().Edit6, Form().Controls().Edit7})
            w.Fields << field->text();
        return w;
    }

    // Comparing two QImages with == compares their contents, so the last check fails on a single
    // differing pixel even where the list and the fit agree.
    static void ExpectSame(const TWritten& A, const TWritten& B) {
        EXPECT_TRUE(SameBits(*A.List, *B.List));
        EXPECT_TRUE(SameBits(A.Fit, B.Fit));
        EXPECT_EQ(A.Fields, B.Fields);
        EXPECT_EQ(A.Memo, B.Memo);
        EXPECT_EQ(A.Chart, B.Chart);
    }
};

TEST_F(TChartWindowTest, CtrlGOpensTheChartWindowFromTheContextMenusEntry) {
    QAction* entry = nullptr;
    for (QAction* a : Form().actions())
        if (a->text() == u"Zvětšit graf…"_s)
            entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(u"Ctrl+G"_s));
    EXPECT_EQ(entry->shortcutContext(), Qt::WindowShortcut);
    // Created only when asked for: the main window's commands pay nothing for it before.
    EXPECT_EQ(Form().findChild<TChartWindow*>(), nullptr);
    TChartWindow& window = OpenChart();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"Graf regrese"_s);
    EXPECT_TRUE(window.isWindow());
    QStringList layers;
    for (QAction* a : {window.Bar->ResidualsAction, window.Bar->SquaresAction, window.Bar->ConfidenceAction,
                       window.Bar->PredictionAction, window.Bar->OwnLineAction}) {
        layers << a->text();
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(layers, QStringList({u"Rezidua"_s, u"Čtverce reziduí"_s, u"Pás spolehlivosti"_s,
                                   u"Predikční pás"_s, u"Vlastní přímka"_s}));
    // A second Ctrl+G shows the same window.
    QTest::keyClick(&Form(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Form().findChildren<TChartWindow*>().size(), 1);
}

TEST_F(TChartWindowTest, FollowsTheListAndTheFit) {
    TChartWindow& window = OpenChart();
    EXPECT_TRUE(window.View().X.empty());
    EXPECT_FALSE(window.View().HasFit);
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4"_s}, {u"3"_s, u"6"_s}});
    const TChartView view = window.View();
    ASSERT_EQ(view.X.size(), 3U);
    // The hexadecimal literals name exact doubles: 0x1.8p+2 is 1.5 · 4 = 6, and 0x1p+1 below is 2.
    // The three points lie on y = 2·x, so the slope has to come out as exactly 2.
    EXPECT_EQ(view.Y[2], 0x1.8p+2);
    EXPECT_EQ(view.Current, 2);
    EXPECT_TRUE(view.HasFit);
    EXPECT_EQ(view.Fit.Slope, 0x1p+1);
    EXPECT_EQ(EquationText(view.Fit.Slope, view.Fit.Intercept, false, u','), u"y = 2·x + 0"_s);
    // Whichever item this step lands on, the view must mark the same one, counted from 0.
    Form().BitBtn1Click();
    EXPECT_EQ(window.View().Current, ItemList.Current - 1);
}

TEST_F(TChartWindowTest, ADragEndsInTheWritesOfASave) {
    struct Case {
        const char* Name;
        char16_t Separator;
        bool Origin;
    } const cases[] = {
        {"decimal comma", u',', false}, {"decimal point", u'.', false}, {"through the origin", u',', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState(0);
        Form().DecimalSeparator = c.Separator;
        Form().Controls().CheckBox1->setChecked(c.Origin);
        AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4,5"_s}, {u"3"_s, u"5"_s}, {u"4"_s, u"8,5"_s}});
        TChartWindow& window = OpenChart();
        const auto before = std::make_unique<TItemList>(ItemList);
        const TFitResult fitBefore = FitResult;
        const TChartGeometry g = window.Geometry();
        window.Press(QPointF(g.PixelX(2.0), g.PixelY(4.5)));
        ASSERT_TRUE(window.Dragging());
        // Taking a point makes it the current item, as stepping to it would; nothing else changes.
        EXPECT_EQ(ItemList.Current, 2);
        EXPECT_EQ(Form().Controls().Edit1->text(), u"2 z 4"_s);
        before->Current = 2;
        window.MoveTo(QPointF(g.PixelX(2.3478), g.PixelY(6.1234)));
        // While dragging, the line follows in the window; the program's list and fit stay.
        EXPECT_TRUE(SameBits(*before, ItemList));
        EXPECT_TRUE(SameBits(fitBefore, FitResult));
        const TChartView live = window.View();
        const double x = live.X[1], y = live.Y[1];
        EXPECT_EQ(x, SnapToStep(2.3478, g.XAxis));
        EXPECT_EQ(y, SnapToStep(6.1234, g.YAxis));
        TFitResult expected{};
        auto moved = std::make_unique<TItemList>(*before);
        moved->X[2] = x;
        moved->Y[2] = y;
        ComputeFit(*moved, c.Origin, expected);
        EXPECT_TRUE(SameBits(live.Fit, expected));
        window.Release();
        const TWritten dragged = Written();

        // The same values typed into the main window and saved.
        ItemList = *before;
        FitResult = fitBefore;
        ItemList.Current = 2;
        Form().ShowCurrentItem();
        Form().Controls().Edit10->setText(QString::fromStdU16String(FormatNumber(x, c.Separator)));
        Form().Controls().Edit2->setText(QString::fromStdU16String(FormatNumber(y, c.Separator)));
        Form().Button2Click();
        ExpectSame(dragged, Written());
        EXPECT_EQ(ItemList.Count, 4);
        EXPECT_TRUE(Dialogs.Boxes.empty());
    }
}

TEST_F(TChartWindowTest, EscapeDuringADragRestoresTheItemBitForBit) {
    AddItems({{u"0,1"_s, u"0,30000000000000004"_s}, {u"1e-7"_s, u"123456789,123456"_s}, {u"3"_s, u"-2"_s}});
    TChartWindow& window = OpenChart();
    const TWritten before = Written();
    const TChartGeometry g = window.Geometry();
    window.Press(QPointF(g.PixelX(ItemList.X[3]), g.PixelY(ItemList.Y[3])));
    ASSERT_TRUE(window.Dragging());
    const TWritten afterPress = Written();
    window.MoveTo(QPointF(g.PixelX(0.5), g.PixelY(5e7)));
    EXPECT_NE(window.View().Y[2], ItemList.Y[3]);
    QTest::keyClick(window.Area, Qt::Key_Escape);
    EXPECT_FALSE(window.Dragging());
    window.Release();
    ExpectSame(before, afterPress);
    ExpectSame(before, Written());
    EXPECT_EQ(window.View().Y[2], -0x1p+1);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// Tab steps through the points and then on through every control of the bar, back to the chart.
TEST_F(TChartWindowTest, TabStepsThroughThePointsAndOnThroughTheBar) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4"_s}, {u"3"_s, u"7"_s}});
    TChartWindow& window = OpenChart();
    window.Bar->OwnLineAction->setChecked(true);
    Document().SetCurrent(1);
    window.Area->setFocus();
    ASSERT_TRUE(window.Area->hasFocus());
    std::vector<QWidget*> reached;
    std::vector<std::int32_t> points;
    for (int i = 0; i < 100 && (reached.empty() || reached.back() != window.Area || points.size() < 3); ++i) {
        if (window.Area->hasFocus())
            points.push_back(ItemList.Current);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(points, std::vector<std::int32_t>({1, 2, 3}));
    for (QWidget* control : window.Bar->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled() || !control->isVisible())
            continue;
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end());
    }
    EXPECT_GE(std::count_if(reached.begin(), reached.end(),
                            [&window](QWidget* W) { return W && window.Bar->isAncestorOf(W); }),
              14);
    ASSERT_EQ(reached.back(), window.Area);
    // Shift+Tab goes back through the points; Ctrl+Tab leaves the chart at once.
    QTest::keyClick(window.Area, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ItemList.Current, 2);
    EXPECT_TRUE(window.Area->hasFocus());
    QTest::keyClick(window.Area, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(window.Area->hasFocus());
    EXPECT_EQ(ItemList.Current, 2);
}

// Every button of the bar has an Alt key, the fields' labels too, none twice in the window.
TEST_F(TChartWindowTest, EveryBarButtonHasAnAltKeyOfItsOwn) {
    TChartWindow& window = OpenChart();
    QStringList keys;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
        keys << key.toString();
    }
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!QKeySequence::mnemonic(label->text()).isEmpty()) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            keys << QKeySequence::mnemonic(label->text()).toString();
        }
    EXPECT_GE(keys.size(), 14);
    // Alt with the letter presses the button (released by its own timer), or puts the focus into
    // the field the label names.
    window.Bar->OwnLineAction->setChecked(true);
    QApplication::setActiveWindow(&window);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        // A button with a menu opens it, which would wait for a choice here.
        if (auto* tool = qobject_cast<QToolButton*>(button);
            tool && tool->popupMode() == QToolButton::InstantPopup)
            continue;
        const QKeyCombination key = QKeySequence::mnemonic(button->text())[0];
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(button->isDown());
        button->setDown(false);
    }
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy()) {
            const QKeyCombination key = QKeySequence::mnemonic(label->text())[0];
            QTest::keyClick(&window, key.key(), key.keyboardModifiers());
            EXPECT_TRUE(label->buddy()->hasFocus()) << label->text().toStdString();
        }
    const qsizetype all = keys.size();
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), all) << keys.join(u' ').toStdString();
}

TEST_F(TChartWindowTest, TheStudentsLineNeverBeatsTheFittedOne) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4,5"_s}, {u"3"_s, u"5"_s}, {u"4"_s, u"8,5"_s}});
    TChartWindow& window = OpenChart();
    window.Bar->OwnLineAction->setChecked(true);
    window.Bar->SquaresAction->setChecked(true);
    const TChartView view = window.View();
    const double best = SumOfSquares(view.X, view.Y, view.Fit.Slope, view.Fit.Intercept);
    // The starting line is level at the mean; dragging a handle changes it, typing a and b too.
    EXPECT_EQ(view.Own.Slope(), 0.0);
    EXPECT_LT(best, SumOfSquares(view.X, view.Y, view.Own.Slope(), view.Own.Intercept()));
    const TChartGeometry g = window.Geometry();
    window.Press(QPointF(g.PixelX(view.Own.Second.x()), g.PixelY(view.Own.Second.y())));
    ASSERT_TRUE(window.Dragging());
    window.MoveTo(QPointF(g.PixelX(view.Own.Second.x()), g.PixelY(9.0)));
    window.Release();
    EXPECT_GT(window.View().Own.Slope(), 0.0);
    window.SetOwnLine(view.Fit.Slope, view.Fit.Intercept);
    const TChartView typed = window.View();
    EXPECT_EQ(SumOfSquares(typed.X, typed.Y, typed.Own.Slope(), typed.Own.Intercept()) >= best, true);
    EXPECT_EQ(ItemList.Count, 4);
}

TEST_F(TChartWindowTest, TheMainChartIsUntouchedByTheChartWindow) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4"_s}, {u"3"_s, u"6"_s}});
    const QImage before = Form().ChartSurface();
    TChartWindow& window = OpenChart();
    for (QAction* a : {window.Bar->ResidualsAction, window.Bar->SquaresAction, window.Bar->OwnLineAction})
        a->setChecked(true);
    window.Area->repaint();
    EXPECT_EQ(Form().ChartSurface(), before);
}

} // namespace

namespace {

TEST_F(TChartWindowTest, BandsFollowTheStatisticsLevel) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4,5"_s}, {u"3"_s, u"5"_s}, {u"4"_s, u"8,5"_s}, {u"5"_s, u"9"_s}});
    TChartWindow& window = OpenChart();
    EXPECT_FALSE(window.View().Bands);
    window.Bar->ConfidenceAction->setChecked(true);
    window.Bar->PredictionAction->setChecked(true);
    const TChartView view = window.View();
    ASSERT_TRUE(view.Bands);
    struct Case {
        const char* Name;
        double Level;
    } const levels[] = {{"90 %", 0.90}, {"95 %", 0.95}, {"99 %", 0.99}};
    double previous = 0.0;
    for (const Case& c : levels) {
        SCOPED_TRACE(c.Name);
        Document().SetLevel(c.Level);
        const TChartView at = window.View();
        EXPECT_EQ(at.Level, c.Level);
        const double y = at.Fit.Slope * 3.0 + at.Fit.Intercept;
        const TBandEdges e = at.Bands(3.0);
        // Around the line, the prediction band wider than the confidence band, both wider at a
        // higher level.
        EXPECT_LT(e.PiLo, e.CiLo);
        EXPECT_LT(e.CiLo, y);
        EXPECT_LT(y, e.CiHi);
        EXPECT_LT(e.CiHi, e.PiHi);
        EXPECT_GT(e.CiHi - e.CiLo, previous);
        previous = e.CiHi - e.CiLo;
    }
}

// However narrow the window (or large the scale, which narrows it in points), every entry of the bar
// stays whole, apart from the others and above the chart: the rows wrap.
TEST_F(TChartWindowTest, TheBarWrapsSoThatEveryEntryStaysWhole) {
    TChartWindow& window = OpenChart();
    std::size_t previousRows = 0;
    for (int width : {1600, 800, 480, 340}) {
        SCOPED_TRACE(width);
        window.resize(width, 640);
        QCoreApplication::processEvents();
        const QList<QWidget*> entries =
            window.Bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The layers' switches and "Skrýt nejlepší přímku", the student's line's a and b, a line, the
        // picture commands, "Pracovní listy…", the examples, the activities, "Parabola čtverců" and
        // "Vlivné body".
        ASSERT_EQ(entries.size(), 17);
        std::vector<QRect> places;
        for (QWidget* entry : entries) {
            SCOPED_TRACE(entry->metaObject()->className());
            EXPECT_TRUE(entry->isVisible());
            EXPECT_TRUE(window.Bar->rect().contains(entry->geometry()));
            EXPECT_GE(entry->width(), entry->sizeHint().width());
            for (const QRect& other : places)
                EXPECT_FALSE(other.intersects(entry->geometry()));
            places.push_back(entry->geometry());
        }
        EXPECT_GE(window.Area->geometry().top(), window.Bar->geometry().bottom());
        // Rows: an entry that starts below everything before it starts a new one.
        std::sort(places.begin(), places.end(),
                  [](const QRect& A, const QRect& B) { return A.top() < B.top(); });
        std::size_t rows = 1;
        int bottom = places.front().bottom();
        for (const QRect& place : places) {
            rows += place.top() > bottom ? 1U : 0U;
            bottom = place.top() > bottom ? place.bottom() : std::max(bottom, place.bottom());
        }
        // A wide window holds every entry in two rows at most.
        if (width == 1600)
            EXPECT_LE(rows, 2U);
        else
            EXPECT_GE(rows, previousRows);
        previousRows = rows;
    }
    EXPECT_GE(previousRows, 3U);
}

} // namespace

namespace {

// The same drag by the pointer's own events: press on the marker, move, release.
TEST_F(TChartWindowTest, ThePointerDragsAPoint) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4"_s}, {u"3"_s, u"7"_s}});
    TChartWindow& window = OpenChart();
    const TChartGeometry g = window.Geometry();
    const QPoint from(qRound(g.PixelX(1.0)), qRound(g.PixelY(2.0)));
    const QPoint to(qRound(g.PixelX(1.5)), qRound(g.PixelY(3.0)));
    QTest::mousePress(window.Area, Qt::LeftButton, {}, from);
    ASSERT_TRUE(window.Dragging());
    QTest::mouseMove(window.Area, to);
    QTest::mouseRelease(window.Area, Qt::LeftButton, {}, to);
    EXPECT_FALSE(window.Dragging());
    EXPECT_EQ(ItemList.Current, 1);
    // The point moves by the pointer's way from where it was pressed, whole pixels from the marker's
    // centre, whatever height the window's bars leave the chart.
    EXPECT_EQ(ItemList.X[1], SnapToStep(1.0 + g.ValueX(to.x()) - g.ValueX(from.x()), g.XAxis));
    EXPECT_EQ(ItemList.Y[1], SnapToStep(2.0 + g.ValueY(to.y()) - g.ValueY(from.y()), g.YAxis));
    EXPECT_EQ(ItemList.Count, 3);
    // A press beside every marker takes nothing.
    QTest::mousePress(window.Area, Qt::LeftButton, {}, QPoint(qRound(g.PixelX(2.5)), qRound(g.PixelY(9.0))));
    EXPECT_FALSE(window.Dragging());
    QTest::mouseRelease(window.Area, Qt::LeftButton, {},
                        QPoint(qRound(g.PixelX(2.5)), qRound(g.PixelY(9.0))));
}

} // namespace

namespace {

// Windows has neither a FIFO in a folder nor a limit on the size of a process's files: the
// refused saves are tested on Linux.
#ifndef _WIN32
// "Uložit obrázek…" in each format and "Protokol (PDF)…" save as the data files are saved: a write
// that fails (the disk full) leaves the old file byte for byte and says so naming it, and a FIFO
// is refused without waiting for a reader.
TEST_F(TChartWindowTest, PicturesKeepTheOldFileWhenTheirWriteFails) {
    AddItems({{u"1"_s, u"2"_s}, {u"2"_s, u"4"_s}, {u"3"_s, u"7"_s}});
    TChartWindow& window = OpenChart();
    QList<QAction*> commands = window.Bar->SavePictureAction->menu()->actions();
    ASSERT_EQ(commands.size(), 5);
    commands << window.Bar->ProtocolAction->menu()->actions();
    WriteFile(u"old.bin"_s, "old");
    const QString fifo = Path(u"fifo.svg"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (QAction* command : commands) {
        SCOPED_TRACE(command->text().toStdString());
        for (const QString& name : {Path(u"old.bin"_s), fifo}) {
            Dialogs.Boxes.clear();
            Dialogs.FileName = name;
            {
                const TFileSizeLimit limit(1024);
                command->trigger();
            }
            ASSERT_FALSE(Dialogs.Boxes.empty());
            EXPECT_EQ(Dialogs.Boxes.back().Kind, TRecordedBox::Error);
            EXPECT_TRUE(Dialogs.Boxes.back().Text.startsWith(u"Soubor \"%1\" nelze uložit. "_s.arg(name)))
                << Dialogs.Boxes.back().Text.toStdString();
        }
        QFile old(Path(u"old.bin"_s));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
    }
    EXPECT_EQ(QDir(Path(u""_s)).entryList({u"*.tmp"_s, u".regrese-*"_s}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

#endif
// "Protokol (PDF)…": the worksheet of the items and its key, the columns headed by the file's
// names, the key's values at the program's digits.
TEST_F(TChartWindowTest, ProtocolIsTheWorksheetOrItsKeyUnderTheFilesNames) {
#ifdef _WIN32
    GTEST_SKIP() << "pdftotext reads the pages back: a Linux tool";
#endif
    if (QStringLiteral(REGRESE_PDFTOTEXT).isEmpty())
        GTEST_FAIL() << "pdftotext missing: run scripts/install-deps.sh";
    WriteFile(u"vysky.csv"_s, "výška (cm);hmotnost (kg)\r\n150;50\r\n160;57,5\r\n170;63\r\n");
    Form().OpenLocalItemsFile(QFile::encodeName(Path(u"vysky.csv"_s)).toStdString(), false);
    Document().SetShownDigits(4);
    TChartWindow& window = OpenChart();
    const QList<QAction*> kinds = window.Bar->ProtocolAction->menu()->actions();
    ASSERT_EQ(kinds.size(), 2);
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        Dialogs.FileName = Path(u"list-%1.pdf"_s.arg(i));
        kinds[i]->trigger();
        texts << RunTool(QStringLiteral(REGRESE_PDFTOTEXT), {Dialogs.FileName, u"-"_s});
    }
    ASSERT_TRUE(Dialogs.Boxes.back().Kind == TRecordedBox::SaveFile)
        << Dialogs.Boxes.back().Text.toStdString();
    for (const QString& text : texts) {
        EXPECT_TRUE(text.contains(u"výška (cm)"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"hmotnost (kg)"_s));
        EXPECT_TRUE(text.contains(u"Jméno:"_s));
    }
    // b = −47,1666…: the key has it at four digits, the worksheet only a blank.
    const QRegularExpression b(u"−47[.,]17\\b"_s);
    EXPECT_FALSE(texts[0].contains(b));
    EXPECT_TRUE(texts[1].contains(b)) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(u"Klíč k pracovnímu listu"_s));
}

// "Pracovní listy…" writes the class's files as --worksheets does: the same seed gives the same
// codes; a folder that cannot be one is said, and nothing is written.
TEST_F(TChartWindowTest, WorksheetsDialogWritesTheClassFiles) {
    TChartWindow& window = OpenChart();
    window.Bar->WorksheetsAction->trigger();
    auto* dialog = window.findChild<TWorksheetsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->PupilsBox->setValue(2);
    dialog->SeedEdit->setText(u"42"_s);
    dialog->FolderEdit->setText(Path(u"listy"_s));
    dialog->WriteButton->click();
    for (const QString& name : {u"list-01.pdf"_s, u"list-02.pdf"_s, u"klic.pdf"_s, u"klic.csv"_s})
        EXPECT_TRUE(QFile::exists(Path(u"listy/"_s + name))) << name.toStdString();
    EXPECT_EQ(dialog->CodesView->toPlainText(), u"list-01.pdf  5DA-R5A\nlist-02.pdf  R9N-UQE\n"_s);
    EXPECT_TRUE(dialog->StatusLabel->text().startsWith(u"Zapsány 2 listy"_s));
    WriteFile(u"soubor"_s, "x");
    dialog->FolderEdit->setText(Path(u"soubor"_s));
    Dialogs.Boxes.clear();
    dialog->WriteButton->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(u"Není to složka"_s)) << Dialogs.Boxes[0].Text.toStdString();
}

} // namespace

namespace {

// What a change would leave behind: the items bit for bit, the current one, the history's steps.
struct TState {
    explicit TState(const TDocument& Data)
        : List(std::make_unique<TItemList>(ItemList)), Steps(Data.Steps().StepCount()), Undo(Data.UndoName()),
          Modified(Data.Modified()) {}
    std::unique_ptr<TItemList> List;
    std::size_t Steps;
    QString Undo;
    bool Modified;
};

// After an undo the step stays, to be redone.
void ExpectUnchanged(const TState& Before, const TDocument& Data, bool Undone = false) {
    EXPECT_TRUE(SameBits(*Before.List, ItemList));
    EXPECT_EQ(Before.List->Current, ItemList.Current);
    if (Undone)
        EXPECT_EQ(Data.RedoName(), u"Uložit položku"_s);
    else
        EXPECT_EQ(Before.Steps, Data.Steps().StepCount());
    EXPECT_EQ(Before.Undo, Data.UndoName());
    EXPECT_EQ(Before.Modified, Data.Modified());
}

// A presentation clicker's keys with nothing picked up change nothing; Enter or Space picks the
// current point up, the arrows move it (Shift: finely) while the window says so, Enter puts it
// down as one step, which Ctrl+Z in the chart takes back; Escape puts it back unsaved.
TEST_F(TChartWindowTest, ArrowsMoveAPointOnlyOncePickedUp) {
    AddItems({{u"170"_s, u"65"_s}, {u"190"_s, u"82"_s}, {u"175"_s, u"70"_s}});
    Document().SetCurrent(2);
    Document().MarkSaved();
    TChartWindow& window = OpenChart();
    window.Area->setFocus();
    const TState start(Document());
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left,
                        Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape, Qt::Key_B})
        for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier})
            QTest::keyClick(window.Area, key, modifiers);
    ExpectUnchanged(start, Document());
    EXPECT_FALSE(window.HoldNote->isVisible());

    struct Case {
        const char* Name;
        Qt::Key PickUp, PutDown;
    } const cases[] = {{"Enter", Qt::Key_Return, Qt::Key_Return}, {"Space", Qt::Key_Space, Qt::Key_Enter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TState before(Document());
        const TAxisScale xAxis = window.Geometry().XAxis, yAxis = window.Geometry().YAxis;
        QTest::keyClick(window.Area, c.PickUp);
        ASSERT_TRUE(window.Holding());
        EXPECT_TRUE(window.HoldNote->isVisible());
        EXPECT_EQ(
            window.HoldNote->text(),
            u"Bod 2 je zvednutý: šipky jím posouvají (se Shiftem jemně), Enter ho položí, Esc ho vrátí."_s);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Up})
            QTest::keyClick(window.Area, key);
        QTest::keyClick(window.Area, Qt::Key_Down, Qt::ShiftModifier);
        // Only the window's copy moves meanwhile, on axes that hold still.
        ExpectUnchanged(before, Document());
        const double x = SnapToStep(
            SnapToStep(SnapToStep(190.0 + xAxis.Step / 10, xAxis) + xAxis.Step / 10, xAxis) + xAxis.Step / 10,
            xAxis);
        const double y = SnapToStep(
            SnapToStep(SnapToStep(82.0 + yAxis.Step / 10, yAxis) + yAxis.Step / 10, yAxis) - yAxis.Step / 100,
            yAxis);
        EXPECT_EQ(window.View().X[1], x);
        EXPECT_EQ(window.View().Y[1], y);
        QTest::keyClick(window.Area, c.PutDown);
        EXPECT_FALSE(window.Holding());
        EXPECT_FALSE(window.HoldNote->isVisible());
        EXPECT_EQ(ItemList.X[2], x);
        EXPECT_EQ(ItemList.Y[2], y);
        EXPECT_EQ(Document().UndoName(), u"Uložit položku"_s);
        EXPECT_TRUE(Document().Modified());
        QTest::keyClick(window.Area, Qt::Key_Z, Qt::ControlModifier);
        ExpectUnchanged(before, Document(), true);
    }

    // Escape, and leaving the chart, put the point back unsaved.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Tab away");
        const TState before(Document());
        QTest::keyClick(window.Area, Qt::Key_Return);
        QTest::keyClick(window.Area, Qt::Key_Left);
        ASSERT_NE(window.View().X[1], ItemList.X[2]);
        QTest::keyClick(window.Area, escape ? Qt::Key_Escape : Qt::Key_Tab,
                        escape ? Qt::NoModifier : Qt::ControlModifier);
        EXPECT_FALSE(window.Holding());
        EXPECT_FALSE(window.HoldNote->isVisible());
        EXPECT_EQ(window.View().X[1], ItemList.X[2]);
        ExpectUnchanged(before, Document());
        window.Area->setFocus();
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// The pointer: a vertical drag keeps X exactly, a horizontal one Y; a click, a tremble within
// a few pixels and a drag back to where it started write nothing and make no step.
TEST_F(TChartWindowTest, ADragKeepsTheValuesThePointerDidNotReallyMove) {
    AddItems({{u"13"_s, u"20"_s}, {u"10"_s, u"14"_s}, {u"17"_s, u"29"_s}, {u"11"_s, u"15"_s}});
    Document().MarkSaved();
    TChartWindow& window = OpenChart();
    const TChartGeometry g = window.Geometry();
    const QPoint at(qRound(g.PixelX(13.0)) + 2, qRound(g.PixelY(20.0)) - 1);
    struct Case {
        const char* Name;
        std::vector<QPoint> Path;
        bool MovesX, MovesY;
    } const cases[] = {
        {"a click", {}, false, false},
        {"a tremble", {{3, -4}, {-5, 5}, {4, 1}}, false, false},
        {"there and back", {{60, -80}, {0, 0}}, false, false},
        {"vertical", {{3, -30}, {-4, -90}}, false, true},
        {"horizontal", {{40, 5}, {120, -3}}, true, false},
        {"both", {{40, 5}, {60, -60}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Document().SetCurrent(4);
        TState before(Document());
        // The point taken becomes the current item, as a click on its row of the table makes it.
        before.List->Current = 1;
        QTest::mousePress(window.Area, Qt::LeftButton, {}, at);
        ASSERT_TRUE(window.Dragging());
        QPoint to = at;
        for (const QPoint& by : c.Path) {
            to = at + by;
            QTest::mouseMove(window.Area, to);
        }
        QTest::mouseRelease(window.Area, Qt::LeftButton, {}, to);
        EXPECT_EQ(ItemList.Current, 1);
        const double x = SnapToStep(13.0 + g.ValueX(to.x()) - g.ValueX(at.x()), g.XAxis);
        const double y = SnapToStep(20.0 + g.ValueY(to.y()) - g.ValueY(at.y()), g.YAxis);
        EXPECT_EQ(ItemList.X[1], c.MovesX ? x : 13.0);
        EXPECT_EQ(ItemList.Y[1], c.MovesY ? y : 20.0);
        const bool moved = c.MovesX || c.MovesY;
        if (moved)
            EXPECT_EQ(Document().UndoName(), u"Uložit položku"_s);
        else
            ExpectUnchanged(before, Document());
        EXPECT_EQ(Document().Modified(), moved);
        // Ctrl+Z in the chart window takes the drag back.
        if (moved)
            QTest::keyClick(window.Area, Qt::Key_Z, Qt::ControlModifier);
        ExpectUnchanged(before, Document(), moved);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

} // namespace
