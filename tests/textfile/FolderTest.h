/*
 * A fixture for tests that touch the disk: SetUp makes an empty directory under the system's
 * temporary one, the helpers work inside it, and TearDown deletes it with all it holds.
 */
#pragma once
// A folder of its own per test, with files written and read as bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

class TFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps simultaneous runs apart, the suite and test names the tests of one
        // run.
        Folder = std::filesystem::temp_directory_path() / ("regrese-" + std::to_string(::getpid()) + "-" +
                                                           test->test_suite_name() + "-" + test->name());
        // Leftovers of a killed run with the same process id would be counted by Entries.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string Write(const std::string& Name, const std::string& Bytes) const {
        std::string path = (Folder / Name).string();
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }
    static std::string Read(const std::string& Path) {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Direct children only, hidden ones included; a subfolder counts as one.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Folder),
                                                      std::filesystem::directory_iterator()));
    }

    std::filesystem::path Folder;
};
