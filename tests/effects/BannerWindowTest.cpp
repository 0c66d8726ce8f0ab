// The banner in the window: where BannerStep puts the characters, in which colours, and what a
// picture of the window shows. Steps are taken by calling BannerStep, not by waiting for Timer3.
#include "tests/app/WindowFixture.h"

#include <QImage>
#include <QPixmap>

namespace {

class TBannerWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        WasRunning = Form().Timer3->isActive();
        Form().Timer3->stop();
    }

    void Steps(int Count) {
        for (int i = 0; i < Count; ++i)
            Form().BannerStep();
    }

    QColor Background() { return Form().palette().color(Form().backgroundRole()); }

    // The pixels of a cell's area below the buttons' bottom edge: how many have Ink, and whether
    // every other one is the window's background.
    struct TInk {
        int Count = 0;
        bool OnlyBackground = true;
    };
    TInk InkAt(const QImage& Picture, QPoint Origin, QColor Ink) {
        TInk ink;
        for (int y = Origin.y() + 1; y < Origin.y() + 13; ++y)
            for (int x = Origin.x(); x < Origin.x() + 14; ++x) {
                const QColor pixel = Picture.pixelColor(x, y);
                if (pixel == Ink)
                    ++ink.Count;
                else if (pixel != Background())
                    ink.OnlyBackground = false;
            }
        return ink;
    }

    bool WasRunning = false;
};

TEST_F(TBannerWindowTest, Timer3RunsFromTheStart) {
    EXPECT_TRUE(WasRunning);
    EXPECT_EQ(Form().Timer3->interval(), 100);
    EXPECT_EQ(BannerPos, 0);
}

TEST_F(TBannerWindowTest, Timer3TickIsOneStep) {
    Form().Timer3Timer();
    EXPECT_EQ(BannerPos, 1);
    EXPECT_EQ(Form().BannerLine().Steps, 1u);
}

TEST_F(TBannerWindowTest, PositionsAtStartUpSize) {
    ASSERT_EQ(Form().frameGeometry().size(), QSize(800, 600));
    for (int pos = 1; pos <= 20; ++pos) {
        SCOPED_TRACE(pos);
        Form().BannerStep();
        EXPECT_EQ(BannerPos, pos);
        EXPECT_EQ(Form().BannerLine().Cells[static_cast<std::size_t>(pos - 1)].Origin,
                  QPoint(420 + 14 * pos, 552));
    }
    EXPECT_EQ(Form().BannerLine().Cells.front().Origin, QPoint(434, 552));
    EXPECT_EQ(Form().BannerLine().Cells.back().Origin, QPoint(700, 552));
    Form().BannerStep();
    EXPECT_EQ(BannerPos, 1);
}

TEST_F(TBannerWindowTest, PicturesShowEachPassInItsColour) {
    struct Case {
        const char* Name;
        // Steps taken from the start.
        std::uint64_t Steps;
        // Slot 1 in the colour of its pass; slot 2 still in the previous pass's colour.
        QColor Slot1;
        QColor Slot2;
    };
    const QColor text = Form().palette().color(QPalette::WindowText);
    // From state 0 the passes 2 to 4 draw the reds 0, 8 and 220.
    const Case cases[] = {
        {"first pass, slot 1 only", 1, text, QColor()},
        {"first pass whole", 20, text, text},
        {"step 21 opens the second pass", 21, QColor(0, 0, 0), text},
        {"step 41 opens the third", 41, QColor(8, 0, 0), QColor(0, 0, 0)},
        {"step 61 opens the fourth", 61, QColor(220, 0, 0), QColor(8, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        while (Form().BannerLine().Steps < c.Steps)
            Form().BannerStep();
        const QImage picture = Form().grab().toImage();
        const TInk slot1 = InkAt(picture, {434, 552}, c.Slot1);
        EXPECT_GE(slot1.Count, 10);
        EXPECT_TRUE(slot1.OnlyBackground);
        if (c.Slot2.isValid()) {
            const TInk slot2 = InkAt(picture, {448, 552}, c.Slot2);
            EXPECT_GE(slot2.Count, 10);
            EXPECT_TRUE(slot2.OnlyBackground);
        } else {
            EXPECT_EQ(InkAt(picture, {448, 552}, text).Count, 0);
        }
    }
}

TEST_F(TBannerWindowTest, ColoursOfPassesTwoToSix) {
    const int reds[] = {0, 8, 220, 51, 69};
    Steps(20);
    for (int red : reds) {
        SCOPED_TRACE(red);
        Steps(20);
        for (const TBannerCell& cell : Form().BannerLine().Cells)
            EXPECT_EQ(cell.Colour, QColor(red, 0, 0));
    }
}

TEST_F(TBannerWindowTest, ButtonsStayOverTheLine) {
    // Button6 and Button4 end on row 552, the cells' top row.
    const QImage before = Form().grab().toImage();
    Steps(20);
    const QImage after = Form().grab().toImage();
    for (int x = 522; x < 784; ++x) {
        SCOPED_TRACE(x);
        ASSERT_EQ(after.pixel(x, 552), before.pixel(x, 552));
    }
}

TEST_F(TBannerWindowTest, ResizeMovesTheLine) {
    Steps(5);
    Form().resize(900, 700);
    ASSERT_EQ(Form().frameGeometry().size(), QSize(900, 700));
    Steps(1);
    EXPECT_EQ(Form().BannerLine().Cells[5].Origin, QPoint(450 + 20 + 14 * 6, 652));
    // Slots drawn before the resize stay where they were until their next turn.
    EXPECT_EQ(Form().BannerLine().Cells[0].Origin, QPoint(434, 552));
    const QColor text = Form().palette().color(QPalette::WindowText);
    EXPECT_GT(InkAt(Form().grab().toImage(), {434, 552}, text).Count, 10);

    Steps(15);
    EXPECT_EQ(Form().BannerLine().Cells[0].Origin, QPoint(484, 652));
    const QImage picture = Form().grab().toImage();
    const TInk old = InkAt(picture, {434, 552}, text);
    EXPECT_EQ(old.Count, 0);
    EXPECT_TRUE(old.OnlyBackground);
    EXPECT_GT(InkAt(picture, {484, 652}, QColor(0, 0, 0)).Count, 10);
}

} // namespace
