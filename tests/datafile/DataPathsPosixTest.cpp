// The data paths under attack where the system is POSIX: a file that changes while it is read,
// names that are not UTF-8, saves that keep links, owners and short names, and memory bounded
// while reading.
#include "cli/CommandLine.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"

#include "tests/datafile/DataMessages.h"
#include "tests/textfile/FolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

using TDataPathsTest = TFolderTest;

// /proc's files say they are empty and make their text as it is read: the size after the read
// differs from the size before, as for a file rewritten meanwhile.
TEST(DataPathReading, AFileThatChangesWhileReadIsRefused) {
    EXPECT_EQ(ReadMessage("/proc/self/status"),
              "Soubor \"/proc/self/status\" nelze otevřít. Soubor se během čtení změnil");
}

TEST_F(TDataPathsTest, NameThatIsNotUtf8OpensAndShowsReadably) {
    const std::string path = Write("bad\xff.csv", "1;2\n3;x\n");
    const std::string shown = (Folder / "bad").string() + "\\xff.csv";
    EXPECT_EQ(ReadMessage(path), "Soubor \"" + shown + "\" nelze načíst. Řádek 2: „x“ není reálné číslo.");
    Write("bad\xff.csv", "1;2\n3;4\n");
    EXPECT_EQ(ReadDataFile(path, MaxItems).X.size(), 2u);
    const std::string missing = (Folder / "\x1b]0;x\x07.csv").string();
    EXPECT_EQ(ReadMessage(missing), "Soubor \"" + (Folder / "").string() +
                                        "\\x1b]0;x\\x07.csv\" nelze otevřít. " + std::strerror(ENOENT));
}

// Runs Step in a child process and hands back what it printed and its exit code.
template <typename Step> std::pair<std::string, int> InChild(Step Run) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string said = Run();
        (void)!::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

std::size_t StatusKiB(const std::string& Field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(Field, 0) == 0)
            return std::stoul(line.substr(Field.size()));
    return 0;
}

std::size_t PeakKiB() {
    return StatusKiB("VmHWM:");
}

std::size_t VirtualKiB() {
    return StatusKiB("VmSize:");
}

// The worst shapes of a legal 4 MiB file read with a peak of at most ten times its size above
// the process before the read.
TEST_F(TDataPathsTest, ReadingPeaksAtTenTimesTheFileSize) {
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers' own memory would be measured";
    constexpr std::size_t size = std::size_t{4} << 20;
    std::string rows;
    while (rows.size() + 12 <= size)
        rows += "1,5;-2,25\r\n";
    struct Case {
        const char* Name;
        std::string Bytes;
    } const cases[] = {
        {"one line of separators", "1;2\n" + std::string(size - 4, ';')},
        {"blank lines", "1;2" + std::string(size - 3, '\n')},
        {"lone CRs", "1;2" + std::string(size - 3, '\r')},
        {"rows beyond the list's bound", rows},
        {"one long value", "1;" + std::string(size - 2, '7')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Write("big.csv", c.Bytes);
        const auto [said, code] = InChild([&path] {
            std::ofstream("/proc/self/clear_refs") << "5";
            const std::size_t before = PeakKiB();
            try {
                ReadDataFile(path, MaxItems);
            } catch (const EDataFileError&) {
            }
            return std::to_string(PeakKiB() - before);
        });
        ASSERT_EQ(code, 0);
        EXPECT_LE(std::stoul(said) * 1024, 10 * c.Bytes.size()) << said << " KiB";
    }
}

// Whether a limit on the address space holds in a child: qemu-user keeps it from the emulator's
// own mappings, where it would bound the emulator, so there nothing runs out.
bool AddressSpaceLimitHolds() {
    const auto [said, code] = InChild([] {
        const rlim_t room = VirtualKiB() * 1024 + (rlim_t{16} << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        void* volatile block = std::malloc(std::size_t{256} << 20);
        const bool held = block == nullptr;
        std::free(block);
        return std::string(held ? "held" : "not held");
    });
    return code == 0 && said == "held";
}

// Out of address space while reading: the program's message naming the file and exit code 2,
// never an abort, at whichever step the memory runs out (the heap the process already has may
// hold more or less of what the read needs).
TEST_F(TDataPathsTest, RunningOutOfMemoryIsReportedWithTheFile) {
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    if (!AddressSpaceLimitHolds())
        GTEST_SKIP() << "the address-space limit does not hold here (an emulator)";
    const std::string path = Write("big.csv", "1;2" + std::string((std::size_t{4} << 20) - 3, '\r'));
    const std::string named = "2 Soubor \"" + path + "\" nelze ";
    int outOfMemory = 0;
    for (const rlim_t mebibytes : {1u, 6u, 12u, 18u, 30u}) {
        SCOPED_TRACE(mebibytes);
        const auto [said, code] = InChild([&path, mebibytes] {
            const rlim_t room = VirtualKiB() * 1024 + (mebibytes << 20);
            const rlimit limit{room, room};
            ::setrlimit(RLIMIT_AS, &limit);
            std::ostringstream out, err;
            const int exit = RunFit(path, false, out, err);
            return std::to_string(exit) + " " + err.str();
        });
        ASSERT_EQ(code, 0) << "the child did not end normally";
        if (said == named + "otevřít. Nedostatek paměti\n" || said == named + "načíst. Nedostatek paměti\n")
            ++outOfMemory;
        else
            EXPECT_EQ(said, "0 ");
    }
    EXPECT_GE(outOfMemory, 1);
}

} // namespace
