/*
 * Checks the scoring and the generated data of two guessing games. Scores are compared with known
 * values, and the data with what the arguments promise. Fixed seeds make a rerun see the same
 * numbers.
 */
#include "activities/Guessing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LineGame, ScoreFromTheTwoSums) {
    struct Case {
        const char* Name;
        double Own, Best, Score;
    };
    // The middle row fits 100 · Best / Own = 100 · 12.5 / 25 = 50. Sums of 0 have rows of their
    // own because 0/0 has no value.
    const Case cases[] = {
        {"the best line itself", 12.5, 12.5, 100.0},
        {"twice the best sum", 25.0, 12.5, 50.0},
        {"both lines through every point", 0.0, 0.0, 100.0},
        {"a line beside a perfect fit", 3.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LineScore(c.Own, c.Best), c.Score);
    }
}

TEST(LineGame, DataFromTheSeed) {
    const TGameData data = LineGameData(12, 5);
    ASSERT_EQ(data.X.size(), 12u);
    EXPECT_EQ(data.Y, LineGameData(12, 5).Y);
    EXPECT_NE(data.Y, LineGameData(12, 6).Y);
    // One decimal each, for a table a pupil can read.
    for (double v : data.X)
        EXPECT_NEAR(v * 10.0, std::nearbyint(v * 10.0), 1e-9);
}

TEST(CorrelationGame, TheCloudHasTheCorrelationAsked) {
    for (double r : {-0.9, -0.3, 0.0, 0.5, 0.95}) {
        SCOPED_TRACE(r);
        const TGameData data = CorrelationGameData(400, r, 11);
        // The sample r of 400 normal pairs lies within 4·(1 − r²)/√400 of r.
        EXPECT_NEAR(Correlation(data.X, data.Y), r, 4.0 * (1.0 - r * r) / 20.0 + 0.01);
    }
}

TEST(CorrelationGame, Score) {
    EXPECT_EQ(CorrelationScore(0.5, 0.5), 100.0);
    EXPECT_NEAR(CorrelationScore(0.4, 0.5), 90.0, 1e-9);
    // At one point per 0.01 of error, as above, being 1.8 off would give −80; the score has to
    // stop at 0.
    EXPECT_EQ(CorrelationScore(-0.9, 0.9), 0.0);
    const double r = CorrelationToGuess(3);
    EXPECT_LE(std::fabs(r), 0.95);
    EXPECT_EQ(r, CorrelationToGuess(3));
}

} // namespace
