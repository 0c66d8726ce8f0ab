#pragma once
// What the command line's suites share: a table of argument lists checked against the mode they
// ask for, and a data file of the test's own for --fit.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// Each case's Arguments must give its Mode; a refused line must say why, an accepted one goes
// with its case to Check.
template <typename TCases, typename TCheck> void ExpectParsed(const TCases& Cases, TCheck Check) {
    for (const auto& c : Cases) {
        std::string name;
        for (const std::string& a : c.Arguments)
            name += a + " ";
        SCOPED_TRACE(name);
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Mode, c.Mode);
        if (c.Mode == TCommandLine::TMode::Usage)
            EXPECT_FALSE(line.Error.empty());
        else
            Check(line, c);
    }
}

class TFitFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Path =
            (std::filesystem::temp_directory_path() / ("regrese-fit-" + std::to_string(::getpid()) + ".csv"))
                .string();
    }
    void TearDown() override { std::filesystem::remove(Path); }
    // Writes the data file and empties both streams for the run that follows.
    void Prepare(const std::string& Bytes) {
        std::ofstream(Path, std::ios::binary) << Bytes;
        Out.str({});
        Err.str({});
    }
    std::string Path;
    std::ostringstream Out, Err;
};
