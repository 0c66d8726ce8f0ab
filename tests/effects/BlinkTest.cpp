// The save blink, driven by calling the timer handlers: the clock plays no part.
#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <span>

namespace {

// The blink's whole state: which timers run and whether the button is enabled.
struct TState {
    bool Timer1;
    bool Timer2;
    bool Enabled;
};

class BlinkTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // The banner has nothing to do with the blink; its ticks only add noise here.
        Form().Timer3->stop();
    }

    TState State() {
        return {Form().Timer1->isActive(), Form().Timer2->isActive(), Form().Button2->isEnabled()};
    }

    void ExpectState(TState Expected) {
        const TState now = State();
        EXPECT_EQ(now.Timer1, Expected.Timer1);
        EXPECT_EQ(now.Timer2, Expected.Timer2);
        EXPECT_EQ(now.Enabled, Expected.Enabled);
    }

    // Five ticks of Timer1 after a change: the button ends disabled for the third time.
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
    Form.Edit2->setText(QStringLiteral("1"));
}
void ChangeX(TForm1& Form) {
    Form.Edit10->setText(QStringLiteral("1"));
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

TEST_F(BlinkTest, IdleAfterStartUp) {
    // The "---" of the layout came with the fields and started nothing.
    EXPECT_EQ(Form().Edit2->text(), QStringLiteral("---"));
    ExpectState(Idle);
    EXPECT_EQ(Form().Timer1->interval(), 100);
    EXPECT_EQ(Form().Timer2->interval(), 500);
}

TEST_F(BlinkTest, Timeline) {
    const std::span<const TStep> timelines[] = {TimelineTick6First, TimelineTimer2First};
    for (std::span<const TStep> timeline : timelines) {
        for (const TStep& step : timeline) {
            SCOPED_TRACE(step.Name);
            step.Run(Form());
            ExpectState(step.After);
        }
    }
}

TEST_F(BlinkTest, FurtherEditsNeitherRestartNorProlong) {
    TForm1& form = Form();
    form.Edit2->setText(QStringLiteral("1"));
    // A restarted Qt timer gets a new id.
    const int armed = form.Timer1->timerId();
    form.Edit10->setText(QStringLiteral("2"));
    EXPECT_EQ(form.Timer1->timerId(), armed);
    ExpectState({true, false, true});

    form.Timer1Timer();
    const int blinking = form.Timer2->timerId();
    for (int tick = 2; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        form.Edit2->setText(QString::number(tick));
        form.Timer1Timer();
        EXPECT_EQ(form.Timer1->timerId(), armed);
        EXPECT_EQ(form.Timer2->timerId(), blinking);
    }
    form.Timer2Timer();
    ExpectState(Idle);
}

TEST_F(BlinkTest, NewBlinkAfterTheEnd) {
    TForm1& form = Form();
    form.Edit2->setText(QStringLiteral("1"));
    RunToTickFive();
    form.Timer2Timer();
    ExpectState(Idle);

    form.Edit2->setText(QStringLiteral("2"));
    ExpectState({true, false, true});
    form.Timer1Timer();
    ExpectState({true, true, false});
}

TEST_F(BlinkTest, TypingStartsABlink) {
    QTest::keyClick(Form().Edit10, Qt::Key_5);
    EXPECT_EQ(Form().Edit10->text(), QStringLiteral("---5"));
    ExpectState({true, false, true});
}

TEST_F(BlinkTest, IdenticalWriteStartsNoBlink) {
    TForm1& form = Form();
    for (QLineEdit* field : {form.Edit2, form.Edit10}) {
        field->setText(field->text());
        ExpectState(Idle);
    }
}

TEST_F(BlinkTest, StoppingStoppedTimersChangesNothing) {
    Form().Timer2Timer();
    ExpectState(Idle);
}

TEST_F(BlinkTest, ClickDuringADisabledPhaseDoesNothing) {
    TForm1& form = Form();
    QSignalSpy clicks(form.Button2, &QPushButton::clicked);
    form.Edit2->setText(QStringLiteral("1"));
    form.Timer1Timer();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(BlinkTest, FocusLeavesTheButtonForTheWindowAndStays) {
    ShowActive();
    TForm1& form = Form();
    form.Timer3->stop();
    form.Button2->setFocus();
    ASSERT_TRUE(form.Button2->hasFocus());

    form.Edit2->setText(QStringLiteral("1"));
    form.Timer1Timer();
    EXPECT_EQ(QApplication::focusWidget(), &form);
    form.Timer1Timer();
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), &form);
    for (int tick = 3; tick <= 5; ++tick)
        form.Timer1Timer();
    form.Timer2Timer();
    EXPECT_EQ(QApplication::focusWidget(), &form);
}

TEST_F(BlinkTest, FocusElsewhereStaysWhereItIs) {
    ShowActive();
    TForm1& form = Form();
    form.Timer3->stop();
    form.Edit2->setFocus();
    form.Edit2->setText(QStringLiteral("1"));
    form.Timer1Timer();
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.Edit2);
}

} // namespace
