// The class activities' windows: opened from the side windows' Aktivity menu, one for the program,
// working on the document's statistics and never changing its items.
#include "activities/Guessing.h"
#include "app/activities/ActivityChart.h"
#include "app/activities/GuessLineWindow.h"
#include "app/activities/GuessRWindow.h"
#include "app/activities/HandCheckWindow.h"
#include "app/activities/HistogramView.h"
#include "app/activities/RepeatWindow.h"
#include "app/chartwindow/ChartWindow.h"
#include "app/mainwindow/Unit1.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "stats/StatisticsTable.h"
#include "tests/app/WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Plays the class activities as a user would: a test opens a window through the chart's menu, sets
// its fields, clicks its buttons and reads back labels, tables and the chart. The tests with fixed
// numbers call AddItems before Open, because those numbers belong to its five points. The document
// and the open windows are shared within a test, so an item saved later reaches a window already
// showing results, which then has to check again or drop them. Byte copies of the items taken
// before and after an activity show whether it wrote to them.
class TActivitiesTest : public TWindowTest {
protected:
    // x = 1 … 5, y = 2, 4, 5, 4, 5: Σx = 15, Σy = 20, Σxy = 66, Σx² = 55, a = 0,6, b = 2,2.
    void AddItems() {
        const char16_t* ys[] = {u"2", u"4", u"5", u"4", u"5"};
        for (int i = 0; i < 5; ++i) {
            // The click leaves the added item current, and ItemList.Current is read only
            // afterwards, so each save fills the item just added.
            Form().Button1Click();
            SaveItemAt(ItemList.Current, QString::number(i + 1), QString::fromUtf16(ys[i]));
        }
    }

    // The activity of this caption from the class chart's Aktivity menu.
    template <typename TWindow> TWindow& Open(const QString& Caption) {
        // Ctrl+G is a window shortcut, so the main window has to be active before the key is sent.
        ShowActive();
        QTest::keyClick(&Form(), Qt::Key_G, Qt::ControlModifier);
        auto* chart = SideWindow<TChartWindow>();
        // EXPECT, as gtest's ASSERT macros return without a value, which a function returning a
        // reference cannot do.
        EXPECT_NE(chart, nullptr);
        QToolButton* button = nullptr;
        for (auto* tool : chart->findChildren<QToolButton*>())
            if (tool->text() == u"Akt&ivity"_s)
                button = tool;
        EXPECT_NE(button, nullptr);
        // Triggering the action runs the command without popping the menu up, which would wait for
        // a choice. The caption has to match exactly, the … included.
        for (QAction* action : button->menu()->actions())
            if (action->text() == Caption)
                action->trigger();
        auto* window = SideWindow<TWindow>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The items, bit for bit, to show that an activity left them alone.
    QByteArray Items() {
        const TItemList& items = Document().Items();
        // Items are numbered from 1, so Count + 1 values reach the last one: five items give 6 · 8
        // = 48 bytes for each array.
        const qsizetype size = static_cast<qsizetype>(sizeof(double)) * (items.Count + 1);
        QByteArray bytes(reinterpret_cast<const char*>(items.X), size);
        bytes.append(reinterpret_cast<const char*>(items.Y), size);
        return bytes;
    }
};

// With Σxy = 68 the slope follows as (5·68 − 15·20) / (5·55 − 15²) = 40 / 50 = 0,8 and the
// intercept as (20 − 0,8·15) / 5 = 1,6. Both differ from the right 0,6 and 2,2 but agree with the
// mistake, so they must be reported as its consequences.
TEST_F(TActivitiesTest, TheCheckPointsAtTheFirstMistakeAndShowsTheRightValueOnRequest) {
    AddItems();
    THandCheckWindow& window = Open<THandCheckWindow>(u"Kontrola výpočtu…"_s);
    // Σxy 68 instead of 66; a and b as they follow from it.
    const char16_t* typed[] = {u"15", u"20", u"68", u"55", u"50", u"", u"", u"0,8", u"1,6", u""};
    // No button follows: the verdicts have to come from the text change alone.
    for (int i = 0; i < StepCount; ++i)
        window.Rows[static_cast<std::size_t>(i)].Typed->setText(QString::fromUtf16(typed[i]));
    const auto verdict = [&](TStep Step) {
        return window.Rows[static_cast<std::size_t>(Step)].Verdict->text();
    };
    EXPECT_EQ(verdict(TStep::SumX), u"správně"_s);
    EXPECT_EQ(verdict(TStep::SumXY), u"chyba"_s);
    EXPECT_EQ(verdict(TStep::A), u"důsledek chyby v Σxy"_s);
    // The verdict names the step the wrong value came from directly: b blames a, not Σxy.
    EXPECT_EQ(verdict(TStep::B), u"důsledek chyby v a"_s);
    EXPECT_TRUE(window.Summary->text().contains(u"Σxy = x₁·y₁ + x₂·y₂ + … + xₙ·yₙ"_s));
    auto& row = window.Rows[static_cast<std::size_t>(TStep::SumXY)];
    EXPECT_EQ(row.Right->text(), QString());
    row.ShowRight->click();
    EXPECT_EQ(row.Right->text(), u"= 66"_s);
    // A new item: the same typed values checked against the new sums.
    SaveItemAt(5, u"5"_s, u"7"_s);
    // Position 5 is overwritten: its y goes from 5 to 7 and Σy from 20 to 22, so the typed 20,
    // right until now, becomes a mistake.
    EXPECT_EQ(verdict(TStep::SumY), u"chyba"_s);
    // The revealed 66 has to vanish too, since Σxy is now 76.
    EXPECT_EQ(row.Right->text(), QString());
}

TEST_F(TActivitiesTest, MeasuringAgainDrawsTheLinesInTheClassChartAndLeavesTheItems) {
    AddItems();
    const QByteArray before = Items();
    TRepeatWindow& window = Open<TRepeatWindow>(u"Co kdybychom měřili znovu…"_s);
    window.RepeatsBox->setValue(100);
    window.SeedBox->setValue(7);
    window.RunButton->click();
    EXPECT_EQ(Items(), before);
    // Fatal checks, because element 3 is read below.
    ASSERT_EQ(window.Simulation().Slopes.size(), 100u);
    ASSERT_EQ(window.Randomisation().Slopes.size(), 100u);
    EXPECT_EQ(window.SimulatedSlopes->Picture().Values, window.Simulation().Slopes);
    EXPECT_TRUE(window.SimulationText->text().contains(u"Semínko 7, K = 100"_s));
    EXPECT_TRUE(window.ShuffleText->text().contains(u"z 100 = "_s));
    TChartWindow& chart = *SideWindow<TChartWindow>();
    EXPECT_EQ(chart.View().Faint.size(), 100u);
    EXPECT_DOUBLE_EQ(chart.View().Faint[3].Slope, window.Simulation().Slopes[3]);
    // The same seed, the same picture.
    const std::vector<double> first = window.Simulation().Slopes;
    // The first slopes are a copy, as this run replaces the window's own. The seed box still holds
    // 7, so the run must start from the seed again and not carry on with the generator.
    window.RunButton->click();
    EXPECT_EQ(window.Simulation().Slopes, first);
    // Other items: the lines belonged to the old fit.
    SaveItemAt(5, u"5"_s, u"7"_s);
    // The results are dropped, not recomputed: new ones need another click.
    EXPECT_TRUE(chart.View().Faint.empty());
    EXPECT_TRUE(window.Simulation().Slopes.empty());
}

TEST_F(TActivitiesTest, TheBestLineGuessedScoresAHundred) {
    AddItems();
    const QByteArray before = Items();
    TGuessLineWindow& window = Open<TGuessLineWindow>(u"Odhadni přímku…"_s);
    window.SourceBox->setCurrentIndex(1);
    // The best line stays hidden until the guess is evaluated, or it would give the answer away.
    EXPECT_FALSE(window.Chart->View().HasFit);
    // The own line laid on the best one, y = 0,6·x + 2,2.
    window.Chart->Own = {QPointF(0.0, 2.2), QPointF(10.0, 8.2)};
    window.EvaluateButton->click();
    EXPECT_TRUE(window.Chart->View().HasFit);
    ASSERT_EQ(window.Rounds->rowCount(), 1);
    const QChar sep(Document().DecimalSeparator);
    EXPECT_EQ(window.Rounds->item(0, 4)->text(), u"100.0 %"_s.replace(u'.', sep));
    window.NewRoundButton->click();
    EXPECT_FALSE(window.Chart->View().HasFit);
    // Twice the best line's S: half the score; the line typed as y = 0·x + 4.
    window.SlopeEdit->setText(u"0"_s);
    window.InterceptEdit->setText(u"4"_s);
    // setText does not emit editingFinished, so it is sent by hand, once both fields are filled.
    emit window.InterceptEdit->editingFinished();
    EXPECT_EQ(window.Chart->Own.Slope(), 0.0);
    EXPECT_EQ(window.Chart->Own.Intercept(), 4.0);
    window.EvaluateButton->click();
    // y = 4 misses the points by 2, 0, 1, 0 and 1, so its S is 4 + 1 + 1 = 6. The best line misses
    // by 0,8, 0,6, 1, 0,6 and 0,2, which gives 2,4.
    const double score = LineScore(6.0, 2.4);
    EXPECT_EQ(window.Rounds->item(1, 4)->text(), QString::number(score, 'f', 1).replace(u'.', sep) + u" %"_s);
    EXPECT_EQ(Items(), before);
}

TEST_F(TActivitiesTest, GuessingRScoresTheDistanceFromTheTrueR) {
    TGuessRWindow& window = Open<TGuessRWindow>(u"Odhadni r…"_s);
    window.GuessEdit->setText(u"2"_s);
    window.EvaluateButton->click();
    // No correlation lies outside −1 to 1, so a guess of 2 must not add a round.
    EXPECT_EQ(window.Rounds->rowCount(), 0);
    window.GuessEdit->setText(u"0.5"_s);
    window.EvaluateButton->click();
    ASSERT_EQ(window.Rounds->rowCount(), 1);
    const double score = CorrelationScore(0.5, window.TrueR());
    EXPECT_EQ(window.Rounds->item(0, 4)->text().toDouble(),
              std::stod(QString::number(score, 'g', 3).toStdString()));
    window.NextButton->click();
    EXPECT_TRUE(window.GuessEdit->text().isEmpty());
    EXPECT_EQ(Document().Items().Count, 0);
}

TEST_F(TActivitiesTest, OneWindowForTheProgramFromEitherSideWindow) {
    THandCheckWindow& first = Open<THandCheckWindow>(u"Kontrola výpočtu…"_s);
    QTest::keyClick(&Form(), Qt::Key_T, Qt::ControlModifier);
    auto* stats = SideWindow<TStatisticsWindow>();
    ASSERT_NE(stats, nullptr);
    QPushButton* button = nullptr;
    for (auto* push : stats->findChildren<QPushButton*>())
        if (push->text() == u"Aktivity"_s)
            button = push;
    ASSERT_NE(button, nullptr);
    // Relies on the hand check being the menu's first entry.
    button->menu()->actions().front()->trigger();
    // Counts direct children of the main window: it owns the activity, whichever side window
    // opened it.
    EXPECT_EQ(Form().findChildren<THandCheckWindow*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(SideWindow<THandCheckWindow>(), &first);
}

// Each game's and the measuring window's buttons and labelled fields have Alt keys, none twice.
TEST_F(TActivitiesTest, EveryButtonHasAnAltKeyOfItsOwn) {
    // The number is the Alt keys expected in that window, buttons and labels together.
    const std::pair<QWidget*, int> windows[] = {
        {&Open<TRepeatWindow>(u"Co kdybychom měřili znovu…"_s), 4},
        {&Open<TGuessLineWindow>(u"Odhadni přímku…"_s), 6},
        {&Open<TGuessRWindow>(u"Odhadni r…"_s), 4},
    };
    for (const auto& [window, count] : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        QStringList keys;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // The tabs' scroll arrows and the tables' corner are buttons without a caption.
            if (button->text().isEmpty())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
            keys << key.toString();
        }
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!QKeySequence::mnemonic(label->text()).isEmpty()) {
                // A label passes its Alt key on to its buddy; without one the key would focus no
                // field.
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
                keys << QKeySequence::mnemonic(label->text()).toString();
            }
        // Counted twice: here a lost or added key shows, and after removing duplicates a key used
        // twice does, as four keys with one repeated shrink to three.
        EXPECT_EQ(keys.size(), count);
        keys.removeDuplicates();
        EXPECT_EQ(keys.size(), count) << keys.join(u' ').toStdString();
    }
}

} // namespace
