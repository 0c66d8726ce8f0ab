// The save blink, driven by calling the timer handlers: the clock plays no part.
#include "model/ItemList.h"
#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <span>
#include <string>

namespace {

// The blink's whole state: which timers run and whether the button is lit (not dimmed).
struct TState {
    bool Timer1;
    bool Timer2;
    bool Lit;
};

class TBlinkTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // The banner has nothing to do with the blink; its ticks only add noise here.
        Form().Timer3->stop();
    }

    TState State() { return {Form().Timer1->isActive(), Form().Timer2->isActive(), !Form().SaveDimmed()}; }

    void ExpectState(TState Expected) {
        const TState now = State();
        EXPECT_EQ(now.Timer1, Expected.Timer1);
        EXPECT_EQ(now.Timer2, Expected.Timer2);
        EXPECT_EQ(now.Lit, Expected.Lit);
        // Dimmed or not, the button takes clicks.
        EXPECT_TRUE(Form().Controls().Button2->isEnabled());
    }

    // Five ticks of Timer1 after a change: the button ends dimmed for the third time.
    void RunToTickFive() {
        for (int tick = 1; tick <= 5; ++tick)
            Form().Timer1Timer();
    }
};

constexpr TState Idle{false, false, true};

struct TStep {
    const char* Name;
    void (*Run)(TForm1&);
    TState After;
};

void ChangeY(TForm1& Form) {
    Form.Controls().Edit2->setText(QStringLiteral("1"));
}
void ChangeX(TForm1& Form) {
    Form.Controls().Edit10->setText(QStringLiteral("1"));
}
void Tick1(TForm1& Form) {
    Form.Timer1Timer();
}
void Tick2(TForm1& Form) {
    Form.Timer2Timer();
}

// The timeline from the change at t = 0 to the end at about 600 ms, with the two last ticks in
// either order: once Timer2 has stopped Timer1, its sixth tick never comes.
const TStep TimelineTick6First[] = {
    {"0 ms: change", ChangeY, {true, false, true}}, {"100 ms: tick 1", Tick1, {true, true, false}},
    {"200 ms: tick 2", Tick1, {true, true, true}},  {"300 ms: tick 3", Tick1, {true, true, false}},
    {"400 ms: tick 4", Tick1, {true, true, true}},  {"500 ms: tick 5", Tick1, {true, true, false}},
    {"600 ms: tick 6", Tick1, {true, true, true}},  {"600 ms: Timer2", Tick2, Idle},
};
const TStep TimelineTimer2First[] = {
    {"0 ms: change of X", ChangeX, {true, false, true}},
    {"100 ms: tick 1", Tick1, {true, true, false}},
    {"200 ms: tick 2", Tick1, {true, true, true}},
    {"300 ms: tick 3", Tick1, {true, true, false}},
    {"400 ms: tick 4", Tick1, {true, true, true}},
    {"500 ms: tick 5", Tick1, {true, true, false}},
    {"600 ms: Timer2", Tick2, Idle},
};

TEST_F(TBlinkTest, IdleAfterStartUp) {
    // The "---" of the layout came with the fields and started nothing.
    EXPECT_EQ(Form().Controls().Edit2->text(), QStringLiteral("---"));
    ExpectState(Idle);
    EXPECT_EQ(Form().Timer1->interval(), 100);
    EXPECT_EQ(Form().Timer2->interval(), 500);
}

TEST_F(TBlinkTest, Timeline) {
    const std::span<const TStep> timelines[] = {TimelineTick6First, TimelineTimer2First};
    for (std::span<const TStep> timeline : timelines) {
        for (const TStep& step : timeline) {
            SCOPED_TRACE(step.Name);
            step.Run(Form());
            ExpectState(step.After);
        }
    }
}

TEST_F(TBlinkTest, FurtherEditsNeitherRestartNorProlong) {
    TForm1& form = Form();
    form.Controls().Edit2->setText(QStringLiteral("1"));
    // A restarted Qt timer gets a new id.
    const int armed = form.Timer1->timerId();
    form.Controls().Edit10->setText(QStringLiteral("2"));
    EXPECT_EQ(form.Timer1->timerId(), armed);
    ExpectState({true, false, true});

    form.Timer1Timer();
    const int blinking = form.Timer2->timerId();
    for (int tick = 2; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        form.Controls().Edit2->setText(QString::number(tick));
        form.Timer1Timer();
        EXPECT_EQ(form.Timer1->timerId(), armed);
        EXPECT_EQ(form.Timer2->timerId(), blinking);
    }
    form.Timer2Timer();
    ExpectState(Idle);
}

TEST_F(TBlinkTest, NewBlinkAfterTheEnd) {
    TForm1& form = Form();
    form.Controls().Edit2->setText(QStringLiteral("1"));
    RunToTickFive();
    form.Timer2Timer();
    ExpectState(Idle);

    form.Controls().Edit2->setText(QStringLiteral("2"));
    ExpectState({true, false, true});
    form.Timer1Timer();
    ExpectState({true, true, false});
}

TEST_F(TBlinkTest, TypingStartsABlink) {
    QTest::keyClick(Form().Controls().Edit10, Qt::Key_5);
    EXPECT_EQ(Form().Controls().Edit10->text(), QStringLiteral("---5"));
    ExpectState({true, false, true});
}

TEST_F(TBlinkTest, IdenticalWriteStartsNoBlink) {
    TForm1& form = Form();
    for (QLineEdit* field : {form.Controls().Edit2, form.Controls().Edit10}) {
        field->setText(field->text());
        ExpectState(Idle);
    }
}

TEST_F(TBlinkTest, StoppingStoppedTimersChangesNothing) {
    Form().Timer2Timer();
    ExpectState(Idle);
}

// A Save pressed in any dimmed phase, by the mouse, Space or Enter, stores the typed value, and the
// keyboard focus stays on the button.
TEST_F(TBlinkTest, PressInEachDimmedPhaseSaves) {
    struct TPress {
        const char* Name;
        void (*Run)(QPushButton*);
    } const presses[] = {
        {"click", [](QPushButton* B) { QTest::mouseClick(B, Qt::LeftButton); }},
        {"Space", [](QPushButton* B) { QTest::keyClick(B, Qt::Key_Space); }},
        {"Enter", [](QPushButton* B) { QTest::keyClick(B, Qt::Key_Return); }},
    };
    ShowActive();
    TForm1& form = Form();
    form.Button1Click();
    int value = 0;
    for (const TPress& press : presses)
        for (int phase = 1; phase <= 3; ++phase) {
            SCOPED_TRACE(std::string(press.Name) + ", dimmed phase " + std::to_string(phase));
            form.Controls().Button2->setFocus();
            form.Controls().Edit2->setText(QString::number(++value));
            for (int tick = 1; tick <= 2 * phase - 1; ++tick)
                form.Timer1Timer();
            ASSERT_TRUE(form.SaveDimmed());
            press.Run(form.Controls().Button2);
            EXPECT_EQ(ItemList.Y[1], static_cast<double>(value));
            EXPECT_EQ(QApplication::focusWidget(), form.Controls().Button2);
            form.Timer2Timer();
        }
}

// Dimmed, the button is drawn exactly as a disabled one.
TEST_F(TBlinkTest, DimmedLooksDisabled) {
    ShowActive();
    TForm1& form = Form();
    form.Controls().Edit2->setText(QStringLiteral("1"));
    form.Timer1Timer();
    const QImage dimmed = form.Controls().Button2->grab().toImage();
    form.Timer2Timer();
    const QImage lit = form.Controls().Button2->grab().toImage();
    form.Controls().Button2->setEnabled(false);
    const QImage disabled = form.Controls().Button2->grab().toImage();
    form.Controls().Button2->setEnabled(true);
    EXPECT_EQ(dimmed, disabled);
    EXPECT_NE(lit, disabled);
}

TEST_F(TBlinkTest, FocusElsewhereStaysWhereItIs) {
    ShowActive();
    TForm1& form = Form();
    form.Timer3->stop();
    form.Controls().Edit2->setFocus();
    form.Controls().Edit2->setText(QStringLiteral("1"));
    form.Timer1Timer();
    EXPECT_TRUE(form.SaveDimmed());
    EXPECT_EQ(QApplication::focusWidget(), form.Controls().Edit2);
}

} // namespace
