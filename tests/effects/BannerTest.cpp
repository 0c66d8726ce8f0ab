// The banner's logic without a window: the text, the generator and the geometry of the line.
#include "app/mainwindow/Banner.h"
#include "app/shared/ProgramState.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

class TBannerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(0); }
};

TEST_F(TBannerTest, CreditsTextIsTwentyCodeUnits) {
    EXPECT_EQ(QString::fromUtf16(CreditsText).size(), 20);
    EXPECT_EQ(QString::fromUtf16(CreditsText), QStringLiteral("Přejeme hodně zdaru!"));
}

TEST_F(TBannerTest, GeneratorSequenceFromZero) {
    // state := state * 134775813 + 1 mod 2^32, worked by hand from 0.
    const std::uint32_t states[] = {1u, 134775814u, 3698175007u, 870078620u, 1172187917u};
    for (std::uint32_t expected : states) {
        Random(256);
        EXPECT_EQ(RandomState, expected);
    }
}

TEST_F(TBannerTest, DrawScalesTheNewState) {
    struct Case {
        const char* Name;
        std::uint32_t State;
        int Range;
        int Expected;
    };
    // The new state is State * 134775813 + 1; a draw is Range * new state / 2^32, rounded down.
    const Case cases[] = {
        {"from 0 the new state is 1", 0u, 256, 0},
        {"top 8 bits of 134775814", 1u, 256, 8},
        {"new state 0xFFFFFFFF gives the top of the range", 0x4D60AE66u, 256, 255},
        {"range 1 always 0", 12345u, 1, 0},
        {"range 1000 of 3698175007", 134775814u, 1000, 861},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RandomState = c.State;
        EXPECT_EQ(Random(c.Range), c.Expected);
    }
}

TEST_F(TBannerTest, CellOriginsAtStartUpSize) {
    for (int pos = 1; pos <= 20; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(BannerCellOrigin(pos, QSize(800, 600)), QPoint(434 + 14 * (pos - 1), 552));
    }
    // The odd pixel of an odd width is dropped.
    EXPECT_EQ(BannerCellOrigin(1, QSize(801, 400)), QPoint(434, 352));
}

TEST_F(TBannerTest, StepsCycleThroughTheSlots) {
    TBannerLine line;
    for (int step = 1; step <= 45; ++step) {
        SCOPED_TRACE(step);
        const TBannerCell& cell = line.Step(QSize(800, 600));
        const int pos = (step - 1) % 20 + 1;
        EXPECT_EQ(BannerPos, pos);
        EXPECT_EQ(cell.Char, CreditsText[pos - 1]);
        EXPECT_EQ(cell.Origin, QPoint(420 + 14 * pos, 552));
        EXPECT_EQ(cell.Step, static_cast<std::uint64_t>(step));
        EXPECT_EQ(&cell, &line.Cells[static_cast<std::size_t>(pos - 1)]);
    }
}

TEST_F(TBannerTest, EachPassAfterTheFirstInTheNextRed) {
    TBannerLine line;
    // The first pass keeps the window-text colour; passes 2 to 6 take consecutive draws from 0.
    const int reds[] = {-1, 0, 8, 220, 51, 69};
    for (int pass = 0; pass < 6; ++pass) {
        for (int pos = 1; pos <= 20; ++pos) {
            SCOPED_TRACE(testing::Message() << "pass " << pass + 1 << " slot " << pos);
            const TBannerCell& cell = line.Step(QSize(800, 600));
            if (reds[pass] < 0)
                EXPECT_FALSE(cell.Colour.isValid());
            else
                EXPECT_EQ(cell.Colour, QColor(reds[pass], 0, 0));
        }
    }
}

} // namespace
