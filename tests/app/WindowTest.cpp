/*
 * Checks the main window from outside: its state when just built, its layout and fonts, and its
 * answers to keys, mouse and failures. A test takes the window from Form() and compares its
 * controls, timers and hints with literal values, going through ShowActive() first where focus,
 * painting or the mouse matter. Hint timing is stepped by calling the timers' actions directly
 * instead of waiting. Whatever the program would report lands in Dialogs.Boxes, so an empty list
 * there means that nothing was shown. ErrorBoxText and Guarded are tested alone, without the
 * fixture or a window.
 */
#include "tests/app/WindowFixture.h"

#include "app/shared/TextLoading.h"
#include "fonts/WindowFonts.h"
#include "model/ItemList.h"
#include "tests/textfile/SystemTerms.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Edit fields, buttons (check boxes included) and labels have their text read through their own
// class. Anything else gives an empty string, which is what the layout table below expects for the
// images and the memo.
QString Text(const QWidget* Control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(Control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(Control))
        return label->text();
    return {};
}

} // namespace

// The window is built but not shown here, so these are the values that construction alone leaves
// behind. Of the three timers only Timer3 is already running.
TEST_F(TWindowTest, StartsWithTheLayoutsValues) {
    TForm1& form = Form();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lineární regrese"));
    for (QLineEdit* field : {form.Controls().Edit1, form.Controls().Edit10, form.Controls().Edit2,
                             form.Controls().Edit3, form.Controls().Edit6, form.Controls().Edit7})
        EXPECT_EQ(field->text(), QStringLiteral("---")) << field->objectName().toStdString();
    EXPECT_FALSE(form.Controls().CheckBox1->isChecked());
    EXPECT_FALSE(form.Controls().CheckBox2->isChecked());
    EXPECT_EQ(form.Controls().Button6->text(), QStringLiteral("Zobrazit teorii"));
    EXPECT_EQ(form.Controls().Button5->text(), QStringLiteral("Přepnout na histogram"));
    EXPECT_EQ(ItemList.Count, 0);
    EXPECT_EQ(form.Controls().Image3->geometry(), QRect(360, 8, 424, 505));
    EXPECT_EQ(form.Controls().Image3->geometry(), form.Controls().Memo1->geometry());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_TRUE(form.Timer3->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_EQ(form.Timer2->interval(), 500);
    EXPECT_EQ(form.Timer3->interval(), 100);
    EXPECT_TRUE(Dialogs.Boxes.empty());

    // The relative name finds the test's own copy, because SetUp() made that folder current.
    // Taking the expected text from the file means that rewording the introduction needs no change
    // here.
    QFile intro(QStringLiteral("uvod.txt"));
    ASSERT_TRUE(intro.open(QIODevice::ReadOnly));
    EXPECT_EQ(MemoTextOf(form), DecodeText(intro.readAll()));
}

TEST_F(TWindowTest, ChartSurfaceIsWhite) {
    const QImage& surface = Form().Controls().Image1->Picture;
    ASSERT_EQ(surface.size(), QSize(342, 184));
    EXPECT_EQ(surface.format(), QImage::Format_RGB32);
    // ASSERT ends the test at the first wrong pixel; with EXPECT a wrongly filled surface could
    // print 342 × 184 = 62,928 failures.
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            ASSERT_EQ(surface.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // Addresses are compared, not contents: drawing on ChartSurface() has to change the very image
    // that Image1 holds, which a copy would not do.
    EXPECT_EQ(&Form().ChartSurface(), &Form().Controls().Image1->Picture);
}

// The window has to be shown first: children of an unshown window report isVisible() as false, and
// the checks on the hidden controls would then pass without proving anything.
TEST_F(TWindowTest, ShownWindowHasMemoFocusedAndHiddenControlsUnseen) {
    ShowActive();
    TForm1& form = Form();
    EXPECT_EQ(QApplication::focusWidget(), form.Controls().Memo1);
    EXPECT_EQ(form.frameGeometry().size(), QSize(800, 600)); // no frame offscreen
    for (QWidget* hidden :
         {static_cast<QWidget*>(form.Controls().Edit4), static_cast<QWidget*>(form.Controls().Edit5),
          static_cast<QWidget*>(form.Controls().Edit8), static_cast<QWidget*>(form.Controls().Edit9),
          static_cast<QWidget*>(form.Controls().Button5)}) {
        SCOPED_TRACE(hidden->objectName().toStdString());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(hidden->isEnabled());
    }
    EXPECT_TRUE(form.Controls().Memo1->isVisible());
    EXPECT_TRUE(form.Controls().Image3->isVisible()); // there, but under the memo
    // repaint() paints at once, without waiting for the event loop. Image3 has the same bounds as
    // the memo above it, so its picture should still be unloaded afterwards; PicturesAreInPlace
    // asks for it through LoadedPicture() instead.
    form.repaint();
    EXPECT_TRUE(form.Controls().Image3->Picture.isNull()) << "the covered theory picture was painted";
    EXPECT_TRUE(form.Controls().Image1->isVisible());
}

// The memo's text is laid out as far as the memo shows it before the memo is first painted: the
// scroll bar has its range from the first frame on, rather than taking it while the text is drawn
// and being drawn again.
TEST_F(TWindowTest, MemoScrollBarHasItsRangeBeforeTheFirstPaint) {
    QPlainTextEdit* memo = Form().Controls().Memo1;
    struct TPaintWatch : QObject {
        const QScrollBar* Bar = nullptr;
        std::vector<std::pair<int, int>> Ranges; // maximum and page step at each paint of the text
        // A filter sees the event before the viewport handles it, so the recorded range is the one
        // in force just before the text is drawn. Returning false lets the paint go on as usual.
        bool eventFilter(QObject*, QEvent* Event) override {
            if (Event->type() == QEvent::Paint)
                Ranges.emplace_back(Bar->maximum(), Bar->pageStep());
            return false;
        }
    } watch;
    watch.Bar = memo->verticalScrollBar();
    // The text is painted on the viewport, not on the memo itself, so the filter belongs there. It
    // has to be in place before ShowActive(), or the first paint would be missed, and Bar has to
    // be set before it, since the filter reads through that pointer.
    memo->viewport()->installEventFilter(&watch);
    ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    QCoreApplication::processEvents();
    memo->viewport()->removeEventFilter(&watch);
    ASSERT_FALSE(watch.Ranges.empty());
    // The range at the first paint must equal the final one; a bar that grew during drawing would
    // have a smaller maximum in front. The check after it rules out an empty success, where a text
    // that fits gives 0 both times.
    EXPECT_EQ(watch.Ranges.front(), std::make_pair(watch.Bar->maximum(), watch.Bar->pageStep()));
    EXPECT_GT(watch.Bar->maximum(), 0);
}

// Bounds are x, y, width and height relative to the control's parent. The lookup by name is
// recursive, so a control moved into a container would still be found, but its geometry would then
// count from that container and fail here. The spaces that pad the caption of BitBtn2 are part of
// the expected text.
TEST_F(TWindowTest, ControlsSitWhereTheLayoutPutsThem) {
    struct Case {
        const char* Name;
        QRect Bounds;
        const char* Caption;
    };
    const Case cases[] = {
        {"Label1", {79, 37, 39, 26}, "Položka číslo:"},
        {"Label2", {133, 33, 44, 39}, "Hodnota položky X:"},
        {"Label3", {8, 37, 46, 26}, "Listování položkami"},
        {"Image1", {8, 374, 342, 184}, ""},
        {"Label4", {8, 8, 194, 19}, "Manipulace s položkami"},
        {"Label5", {8, 144, 317, 19}, "Základní statistické parametry regrese"},
        {"Label7", {8, 173, 67, 13}, "Parametr a:"},
        {"Label9", {8, 229, 67, 13}, "Parametr b:"},
        {"Label10", {8, 285, 148, 13}, "Koeficient determinace R :"},
        {"Label13", {8, 349, 149, 19}, "Grafická vyjádření"},
        {"Label14", {194, 33, 44, 39}, "Hodnota položky Y:"},
        {"Image2", {216, 185, 138, 137}, ""},
        {"Label6", {216, 173, 92, 13}, "Lineární regrese"},
        {"Label8", {148, 284, 5, 10}, "2"},
        {"Memo1", {360, 8, 424, 505}, ""},
        {"Edit1", {79, 78, 39, 21}, "---"},
        {"Button1", {255, 47, 99, 25}, "Přidat položku"},
        {"Button2", {255, 78, 99, 25}, "Uložit položku"},
        {"Edit2", {194, 78, 55, 21}, "---"},
        {"Button3", {255, 109, 99, 25}, "Odebrat položku"},
        {"BitBtn1", {8, 66, 65, 22}, "Nahoru"},
        {"BitBtn2", {8, 87, 65, 22}, "Dolu     "},
        {"Edit3", {8, 188, 145, 21}, "---"},
        {"Edit4", {240, -6, 25, 21}, "---"},
        {"Edit5", {240, 21, 25, 21}, "---"},
        {"Button4", {656, 528, 128, 25}, "Zobrazit seznam položek"},
        {"Edit6", {8, 244, 145, 21}, "---"},
        {"Edit7", {8, 300, 145, 21}, "---"},
        {"Edit8", {271, -6, 15, 21}, "---"},
        {"Edit9", {271, 21, 15, 21}, "---"},
        {"Button5", {292, 8, 17, 25}, "Přepnout na histogram"},
        {"Edit10", {133, 78, 55, 21}, "---"},
        {"CheckBox1", {257, 351, 97, 17}, "Průchod nulou"},
        {"Button6", {522, 528, 128, 25}, "Zobrazit teorii"},
        {"CheckBox2", {360, 532, 156, 17}, "Zobrazit fragment programu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* control = Form().findChild<QWidget*>(QString::fromLatin1(c.Name));
        // Fatal on purpose, as the next lines dereference the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.Bounds);
        EXPECT_EQ(Text(control), QString::fromUtf8(c.Caption));
    }
}

// Qt keeps child widgets in stacking order, later ones on top, so comparing positions in
// children() is enough. With label, image, edit the last passive index is 1 and the first windowed
// one 2, which passes; with label, edit, image they are 2 and 1, which fails.
TEST_F(TWindowTest, LabelsAndImagesLieUnderTheWindowedControls) {
    const QObjectList& children = Form().children();
    // Starting values stand for "none found": -1 lies before any child and size() after the last,
    // so the second one also tells the loop that the first windowed control is still to come.
    qsizetype lastPassive = -1, firstWindowed = children.size();
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (qobject_cast<QLabel*>(children[i]) || qobject_cast<TImage*>(children[i]))
            lastPassive = i;
        else if (qobject_cast<QWidget*>(children[i]) && firstWindowed == children.size())
            firstWindowed = i;
    }
    EXPECT_LT(lastPassive, firstWindowed);
}

// Sizes are checked in pixels, so the result does not depend on the screen's resolution as point
// sizes would.
TEST_F(TWindowTest, FontsFollowTheLayout) {
    TForm1& form = Form();
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.font().family(), QString::fromLatin1(WindowFontFamily));
    struct Case {
        QLabel* Label;
        int PixelSize;
        bool Bold;
    };
    const Case cases[] = {{form.Controls().Label1, 11, false}, {form.Controls().Label4, 16, true},
                          {form.Controls().Label5, 16, true},  {form.Controls().Label13, 16, true},
                          {form.Controls().Label7, 11, true},  {form.Controls().Label9, 11, true},
                          {form.Controls().Label10, 11, true}, {form.Controls().Label6, 11, true},
                          {form.Controls().Label8, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label->objectName().toStdString());
        EXPECT_EQ(c.Label->font().pixelSize(), c.PixelSize);
        EXPECT_EQ(c.Label->font().bold(), c.Bold);
    }
    // family() above returns the name asked for, even if no such font exists. QFontInfo tells
    // which face Qt really uses, and that can only be the window's own when its file is there.
    if (QFile::exists(WindowFontFolder() + QStringLiteral("/RegreseTahoma.ttf"))) {
        EXPECT_EQ(QFontInfo(form.Controls().Memo1->font()).family(), QString::fromLatin1(WindowFontFamily));
    }
}

// The window's face stands in for the application's font only while the controls are built: the
// boxes and windows opened later keep the application's own, and the memo's text is in the face.
TEST_F(TWindowTest, LeavesTheApplicationsFontAsItWas) {
    // Taken before the first Form() call, because building the window is the step under test.
    const QFont before = QGuiApplication::font();
    TForm1& form = Form();
    EXPECT_EQ(QGuiApplication::font(), before);
    // The mask records which attributes were set explicitly and so decides what a control inherits
    // from its parent. A restored font that looks the same but carries another mask would still
    // change how later windows get their fonts.
    EXPECT_EQ(QGuiApplication::font().resolveMask(), before.resolveMask());
    EXPECT_EQ(QWidget().font(), before);
    EXPECT_EQ(form.Controls().Memo1->document()->defaultFont(), form.Controls().Memo1->font());
}

// The 11-pixel face has the 13-pixel line of the Windows toolkit the layout was made on, and the
// word-wrapped labels take two or three such lines within their widths.
TEST_F(TWindowTest, LinePitchIsThirteenPixels) {
    if (!QFile::exists(WindowFontFolder() + QStringLiteral("/RegreseTahoma.ttf")))
        GTEST_SKIP() << "the window's face is not built";
    TForm1& form = Form();
    const QFontMetrics window(form.font());
    // The line is ascent plus descent plus leading: 11 + 2 leaves a leading of 0 for the 13 pixels
    // expected below.
    EXPECT_EQ(window.ascent(), 11);
    EXPECT_EQ(window.descent(), 2);
    EXPECT_EQ(window.lineSpacing(), 13);
    EXPECT_EQ(QFontMetrics(form.Controls().Memo1->font()).lineSpacing(), 13);
    struct Case {
        QLabel* Label;
        int Lines;
    } const cases[] = {{form.Controls().Label1, 2},
                       {form.Controls().Label3, 2},
                       {form.Controls().Label2, 3},
                       {form.Controls().Label14, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label->objectName().toStdString());
        // The height of 1000 only has to be more than the text needs, so that the label's width
        // alone decides the wrapping. Label2, 39 pixels wide with three lines, must measure 3 × 13
        // = 39 high, exactly the height the layout gives it; one word too wide or one extra line
        // would be cut off.
        const QRect text =
            QFontMetrics(c.Label->font())
                .boundingRect(QRect(0, 0, c.Label->width(), 1000), Qt::TextWordWrap, c.Label->text());
        EXPECT_EQ(text.height(), 13 * c.Lines);
        EXPECT_LE(text.width(), c.Label->width());
        EXPECT_EQ(c.Label->height(), 13 * c.Lines);
    }
}

// The order is given explicitly because it does not follow the positions: Edit10 lies between
// Edit1 and Edit2 on the window but comes after Edit7. The list ends with the memo again, so 16
// presses walk through 16 controls and also check the way back to the start. The first step shows
// that Tab leaves the memo rather than being typed into it.
TEST_F(TWindowTest, TabVisitsTheFocusableControlsInOrder) {
    ShowActive();
    TForm1& form = Form();
    const QWidget* order[] = {form.Controls().Memo1,     form.Controls().Edit1,     form.Controls().Button1,
                              form.Controls().Button2,   form.Controls().Edit2,     form.Controls().Button3,
                              form.Controls().BitBtn1,   form.Controls().BitBtn2,   form.Controls().Edit3,
                              form.Controls().Button4,   form.Controls().Edit6,     form.Controls().Edit7,
                              form.Controls().Edit10,    form.Controls().CheckBox1, form.Controls().Button6,
                              form.Controls().CheckBox2, form.Controls().Memo1};
    ASSERT_EQ(QApplication::focusWidget(), order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        // The key goes to whichever control really has the focus, so one control out of place
        // makes the later steps fail too; the first failing step is the one to look at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i])
            << "step " << i << ": " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// Enter, on the main keys or the keypad, clicks the focused push button as Space does; in an edit
// field it does nothing.
TEST_F(TWindowTest, EnterClicksTheFocusedButtonOnly) {
    ShowActive();
    TForm1& form = Form();
    // Timer3 runs from construction on; stopping it keeps its ticks from coming between the keys.
    form.Timer3->stop();
    // Spies are kept in the order of this list, so an index belongs to the same button in both.
    // Watching all push buttons, and not just BitBtn2, catches an Enter in a field that clicks
    // some other button.
    QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* button : buttons)
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    // Qt reports the two keys with different codes, and the keypad's one carries a modifier as
    // well, so code that tests for Key_Return alone would miss the second.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {{Qt::Key_Return, Qt::NoModifier},
                                                                {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& [key, modifiers] : enters) {
        QTest::keyClick(form.Controls().BitBtn2, key, modifiers);
        for (QLineEdit* field :
             {form.Controls().Edit1, form.Controls().Edit10, form.Controls().Edit2, form.Controls().Edit7}) {
            field->setFocus();
            QTest::keyClick(field, key, modifiers);
        }
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->objectName().toStdString());
        // BitBtn2 gets one press from each of the two Enter keys, hence 2. The eight presses in
        // the edit fields, four fields by two keys, must add nothing to any button.
        EXPECT_EQ(clicks[static_cast<std::size_t>(i)]->count(),
                  buttons[i] == form.Controls().BitBtn2 ? 2 : 0);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// A field has no caption of its own, so its name has to be set apart from the label beside it. For
// Edit7 it also joins what the window splits in two: Label10 ends in "R :" and the small Label8
// supplies the "2", while the name reads "R²".
TEST_F(TWindowTest, EditFieldsAndCheckBoxesAreNamedForScreenReaders) {
    TForm1& form = Form();
    struct Case {
        QWidget* Control;
        const char* Name;
    };
    const Case cases[] = {
        {form.Controls().Edit1, "Položka číslo"},
        {form.Controls().Edit10, "Hodnota položky X"},
        {form.Controls().Edit2, "Hodnota položky Y"},
        {form.Controls().Edit3, "Parametr a"},
        {form.Controls().Edit6, "Parametr b"},
        {form.Controls().Edit7, "Koeficient determinace R²"},
        {form.Controls().CheckBox1, "Průchod nulou"},
        {form.Controls().CheckBox2, "Zobrazit fragment programu"},
        {form.Controls().BitBtn1, "Nahoru"},
        {form.Controls().BitBtn2, "Dolu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control->objectName().toStdString());
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(c.Control);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(c.Name));
    }
    // A caption's padding is not read aloud.
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        EXPECT_EQ(name, name.trimmed()) << button->objectName().toStdString();
    }
}

// The table gives the twelve hinted controls; the set built from it lets the second loop check
// that the remaining widgets have none. A control that gains a hint therefore needs a row here, or
// it fails as one of the others.
TEST_F(TWindowTest, TwelveControlsCarryTheirHints) {
    TForm1& form = Form();
    const char* edit = "Zadejte novou hodnotu a stiskněte tlačítko \"Uložit položku\"";
    struct Case {
        QWidget* Control;
        const char* Hint;
    };
    const Case cases[] = {
        {form.Controls().Edit1, "Pořadové číslo položky"},
        {form.Controls().Edit10, edit},
        {form.Controls().Edit2, edit},
        {form.Controls().Edit3, "Hodnota směrnice přímky"},
        {form.Controls().Edit6, "Hodnota průsečíku přímky s osou y"},
        {form.Controls().Edit7, "Hodnota shody mezi daty a aproximací přímkou"},
        {form.Controls().Button1,
         "Přidá další položku s hodnotou \"0\" na konec seznamu, položku je nutno aktualizovat "
         "stiskem tlačítka \"Upravit položku\""},
        {form.Controls().Button2,
         "Aktualizuje hodnoty vybrané položky (záznam aktuálních hodnot do seznamu)"},
        {form.Controls().Button3, "Odebere vybranou položku ze seznamu a posune následující položky"},
        {form.Controls().CheckBox1, "Volba, zda má přímka procházet počátkem souř. systému (nulou)"},
        {form.Controls().BitBtn1, "Posun na položku s indexem vyšším o 1"},
        {form.Controls().BitBtn2, "Posun na položku s indexem nižším o 1"},
    };
    QSet<const QWidget*> hinted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control->objectName().toStdString());
        EXPECT_EQ(form.WindowHints().Hint(c.Control), QString::fromUtf8(c.Hint));
        hinted.insert(c.Control);
    }
    // The search is recursive, so inner parts such as the memo's viewport are checked as well.
    for (const QWidget* other : form.findChildren<QWidget*>()) {
        if (hinted.contains(other))
            continue;
        SCOPED_TRACE(other->objectName().toStdString());
        EXPECT_TRUE(form.WindowHints().Hint(other).isEmpty());
        // Qt would show a tooltip of its own with its own timing, beside the hints that the window
        // manages itself.
        EXPECT_TRUE(other->toolTip().isEmpty());
    }
}

// Follows one hint through its life: entering a control starts the wait, ShowPending() shows the
// hint and starts HideTimer, and HidePending() takes it away. Calling these two directly saves
// waiting 500 and 2500 milliseconds and keeps the result independent of the machine's speed.
TEST_F(TWindowTest, HintShowsAfterRestAndHidesLater) {
    ShowActive();
    TForm1& form = Form();
    THints& hints = form.WindowHints();
    EXPECT_EQ(hints.ShowTimer.interval(), 500);
    EXPECT_EQ(hints.HideTimer.interval(), 2500);
    // Qt's default coarse timers may be off by 5 %, which is 25 of these 500 milliseconds.
    EXPECT_EQ(hints.ShowTimer.timerType(), Qt::PreciseTimer);

    QTest::mouseMove(form.Controls().Button3, QPoint(10, 10));
    EXPECT_TRUE(hints.ShowTimer.isActive());
    EXPECT_EQ(hints.Showing(), nullptr);
    hints.ShowPending();
    EXPECT_EQ(hints.Showing(), form.Controls().Button3);
    EXPECT_TRUE(hints.Window().isVisible());
    EXPECT_EQ(hints.Window().text(), hints.Hint(form.Controls().Button3));
    EXPECT_TRUE(hints.HideTimer.isActive());
    hints.HidePending();
    EXPECT_EQ(hints.Showing(), nullptr);
    EXPECT_FALSE(hints.Window().isVisible());
    // Resting on after the hint's time brings it back only after leaving the control.
    QTest::mouseMove(form.Controls().Button3, QPoint(12, 12));
    EXPECT_FALSE(hints.ShowTimer.isActive());
    QTest::mouseMove(form.Controls().Button2, QPoint(10, 10));
    EXPECT_TRUE(hints.ShowTimer.isActive());

    // A control without a hint starts nothing.
    QTest::mouseMove(form.Controls().Button4, QPoint(10, 10));
    // The wait for Button2 was still running, so this also shows that moving on cancels a pending
    // hint, not merely that Button4 starts none.
    EXPECT_FALSE(hints.ShowTimer.isActive());
    QTest::mouseMove(form.Controls().Image1, QPoint(10, 10));
    EXPECT_FALSE(hints.ShowTimer.isActive());
}

// The wait runs from entering: moves inside the control neither restart nor prolong it.
TEST_F(TWindowTest, HintWaitIsNotRestartedByMoves) {
    ShowActive();
    TForm1& form = Form();
    THints& hints = form.WindowHints();
    QTest::mouseMove(form.Controls().Button1, QPoint(5, 5));
    // A restarted Qt timer gets a new id.
    const int waiting = hints.ShowTimer.timerId();
    for (int x = 6; x <= 40; x += 2) {
        QTest::mouseMove(form.Controls().Button1, QPoint(x, 8));
        EXPECT_EQ(hints.ShowTimer.timerId(), waiting);
    }
    hints.ShowPending();
    EXPECT_EQ(hints.Showing(), form.Controls().Button1);
}

// Leaving the control hides its hint at once, and so does a click.
TEST_F(TWindowTest, HintHidesAtOnceOnLeaveOrClick) {
    ShowActive();
    TForm1& form = Form();
    form.Timer3->stop();
    THints& hints = form.WindowHints();
    struct Case {
        const char* Name;
        // Lambdas without captures convert to a plain function pointer, which is why the form is
        // handed in as an argument.
        void (*Run)(TForm1&);
    } const cases[] = {
        {"leave to a control without a hint",
         [](TForm1& F) { QTest::mouseMove(F.Controls().Button4, QPoint(5, 5)); }},
        {"leave to another hinted control",
         [](TForm1& F) { QTest::mouseMove(F.Controls().Edit2, QPoint(5, 5)); }},
        {"click",
         [](TForm1& F) { QTest::mousePress(F.Controls().BitBtn1, Qt::LeftButton, {}, QPoint(10, 10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Image1 has no hint. Passing over it first makes the next move a real entry into BitBtn1;
        // a pointer still resting there from the case before would not start the wait again.
        QTest::mouseMove(form.Controls().Image1, QPoint(5, 5));
        QTest::mouseMove(form.Controls().BitBtn1, QPoint(10, 10));
        hints.ShowPending();
        ASSERT_TRUE(hints.Window().isVisible());
        c.Run(form);
        EXPECT_FALSE(hints.Window().isVisible());
        EXPECT_FALSE(hints.HideTimer.isActive());
        // Ends the press of the click case, so that the button is not left held down. After the
        // other cases it does nothing, because a release without a press is no click.
        QTest::mouseRelease(form.Controls().BitBtn1, Qt::LeftButton, {}, QPoint(10, 10));
    }
}

TEST_F(TWindowTest, PicturesAreInPlace) {
    TForm1& form = Form();
    // The theory picture is decoded at 3/8, the smallest scale that still covers 424 × 505.
    EXPECT_EQ(form.Controls().Image3->LoadedPicture().size(), QSize(872, 728));
    EXPECT_TRUE(form.Controls().Image3->Stretch);
    // The picture is 2 pixels wider and 3 taller than its 138 × 137 control, so the two sizes are
    // not expected to agree.
    EXPECT_EQ(form.Controls().Image2->Picture.size(), QSize(140, 140));
    EXPECT_FALSE(form.Controls().Image2->Stretch);
    for (QPushButton* button : {form.Controls().BitBtn1, form.Controls().BitBtn2}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage glyph = button->icon().pixmap(16, 16).toImage();
        ASSERT_EQ(glyph.size(), QSize(16, 16));
        // The bottom left corner lies outside the arrow; an alpha of 0 there shows that the ground
        // colour became transparent instead of being drawn on the button.
        EXPECT_EQ(qAlpha(glyph.pixel(0, 15)), 0); // the olive ground
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
    }
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

// The file has to go before the first Form() call, since the introduction is read while the window
// is built. One error box is expected, and the checks at the end look at things set up elsewhere,
// such as the chart surface, hints and captions, to show that the failure did not cut construction
// short.
TEST_F(TWindowTest, MissingIntroductionIsReportedAndStartUpGoesOn) {
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("uvod.txt"))));
    TForm1& form = Form();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    // The wording comes from the operating system and differs between platforms, so the expected
    // ending is put together from it rather than written out.
    const QString reason = QString::fromStdString(SystemReason(TSystemError::NoSuchFile));
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(ShownPath(QStringLiteral("uvod.txt"))))
        << Dialogs.Boxes[0].Text.toStdString();
    // One full stop, the reason's own where it has one (Windows' reasons have).
    EXPECT_TRUE(Dialogs.Boxes[0].Text.endsWith(reason.endsWith(QLatin1Char('.')) ? reason
                                                                                 : reason + QLatin1Char('.')))
        << Dialogs.Boxes[0].Text.toStdString();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lineární regrese"));
    EXPECT_EQ(MemoTextOf(form), QString());
    EXPECT_EQ(form.Controls().Image1->Picture.size(), QSize(342, 184));
    EXPECT_EQ(form.Controls().Image1->Picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_FALSE(form.WindowHints().Hint(form.Controls().Edit1).isEmpty());
    EXPECT_EQ(form.Controls().Button5->text(), QStringLiteral("Přepnout na histogram"));
    EXPECT_EQ(form.Controls().Image3->geometry(), form.Controls().Memo1->geometry());
}

// Only the last character decides, by its code: a full stop is added when that code is greater
// than the one of '.', which is 46. So ')' with 41 and '.' itself stay as they are, while '/' with
// 47, digits and letters get one. The full stop inside "č. 5" does not count, and an empty message
// stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    const Case cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"already ends.", "already ends."},
        {"ends in a bracket)", "ends in a bracket)"}, // ')' sorts before '.'
        {"ends in a slash/", "ends in a slash/."},    // '/' sorts right after '.'
        {"řádek č. 5", "řádek č. 5."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Shown));
    }
}

// Three handlers run in turn. The exception's message appears with a full stop added; the thrown
// int carries no text, so its box only has to say something; the last handler succeeds and adds no
// box, which leaves two. An exception that got out of Guarded would fail the test by itself.
TEST(Guarded, ShowsWhatAHandlerThrowsAndKeepsWhatItDid) {
    TRecordingDialogs dialogs;
    int done = 0;
    Guarded(dialogs, [&] {
        done = 1;
        throw std::runtime_error("Invalid floating point operation");
    });
    Guarded(dialogs, [] { throw 42; });
    Guarded(dialogs, [&] { done = 2; });
    EXPECT_EQ(done, 2);
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_EQ(dialogs.Boxes[0].Text, QStringLiteral("Invalid floating point operation."));
    EXPECT_EQ(dialogs.Boxes[1].Kind, TRecordedBox::Error);
    EXPECT_FALSE(dialogs.Boxes[1].Text.isEmpty());
}

// Here the failure starts from a real mouse event rather than from a direct call. Exceptions must
// not travel through Qt's event delivery, so the handler's error has to be caught before it gets
// back there and turned into a box. Each click adds exactly one.
TEST_F(TWindowTest, AHandlerRunByQtReportsItsFailure) {
    // The chart's click shows "G.txt" when fragments are ticked; here the file is missing.
    QFile::remove(Path(QStringLiteral("G.txt")));
    ShowActive();
    // Ticked after the window is shown and before the click, because the click handler is what
    // looks for the fragment's file.
    Form().Controls().CheckBox2->setChecked(true);
    QTest::mouseClick(Form().Controls().Image1, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(ShownPath(QStringLiteral("G.txt"))))
        << Dialogs.Boxes[0].Text.toStdString();
    // The event loop goes on: the next click is served the same way.
    QTest::mouseClick(Form().Controls().Image1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Dialogs.Boxes.size(), 2u);
}
