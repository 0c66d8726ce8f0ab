#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test reads in its own empty folder, which is also the working directory, so that bare
// names are looked up there as the program looks them up.
class TReadTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "textfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Folder);
    }
    void TearDown() override {
        std::filesystem::current_path(Previous);
        std::filesystem::remove_all(Folder);
    }

    void Write(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(Folder / Name, std::ios::binary) << Bytes;
    }

    // The message of the failure reading Name; empty when it was read.
    static std::string Failure(const std::string& Name) {
        try {
            ReadTextFileBytes(Name);
        } catch (const ETextFileError& e) {
            return e.what();
        }
        return {};
    }

    std::string Message(const std::string& Name, const std::string& Reason) const {
        return "Soubor \"" + (Folder / Name).string() + "\" nelze otevřít. " + Reason;
    }

    std::filesystem::path Folder;
    std::filesystem::path Previous;
};

} // namespace

TEST_F(TReadTextFile, ReadsARegularFileWhole) {
    const std::string bytes("a\0b\r\n\xFF", 6);
    Write("t.txt", bytes);
    EXPECT_EQ(ReadTextFileBytes("t.txt"), bytes);
    EXPECT_EQ(ReadTextFileBytes((Folder / "t.txt").string()), bytes);
    std::filesystem::create_symlink("t.txt", Folder / "odkaz.txt");
    EXPECT_EQ(ReadTextFileBytes("odkaz.txt"), bytes);
}

TEST_F(TReadTextFile, MissingFileGivesTheSystemsReason) {
    EXPECT_EQ(Failure("chybi.txt"), Message("chybi.txt", std::strerror(ENOENT)));
}

// Each of these would block, never end or hold no text; each is refused before any read.
TEST_F(TReadTextFile, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo("roura.txt", 0600), 0);
    std::filesystem::create_directory(Folder / "slozka.txt");
    std::filesystem::create_symlink("/dev/zero", Folder / "nuly.txt");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "soket.txt");
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    EXPECT_EQ(Failure("roura.txt"), Message("roura.txt", "Je to pojmenovaná roura, ne obyčejný soubor"));
    EXPECT_EQ(Failure("slozka.txt"), Message("slozka.txt", "Je to složka, ne obyčejný soubor"));
    EXPECT_EQ(Failure("nuly.txt"), Message("nuly.txt", "Je to zařízení, ne obyčejný soubor"));
    EXPECT_EQ(Failure("/dev/zero"), "Soubor \"/dev/zero\" nelze otevřít. Je to zařízení, ne obyčejný soubor");
    EXPECT_EQ(Failure("soket.txt"), Message("soket.txt", "Je to soket, ne obyčejný soubor"));
    ::close(fd);
}

TEST_F(TReadTextFile, SizeBoundIsFourMebibytes) {
    EXPECT_EQ(MaxTextFileBytes, 4u * 1024 * 1024);
    Write("presne.txt", std::string(MaxTextFileBytes, 'x'));
    EXPECT_EQ(ReadTextFileBytes("presne.txt").size(), MaxTextFileBytes);
    Write("vetsi.txt", std::string(MaxTextFileBytes + 1, 'x'));
    EXPECT_EQ(Failure("vetsi.txt"), Message("vetsi.txt", "Je větší než 4 MiB"));
}

// A gigabyte that takes no disk space is refused by its size, not read.
TEST_F(TReadTextFile, LargeSparseFileIsRefusedUnread) {
    Write("ridky.txt", "");
    std::filesystem::resize_file(Folder / "ridky.txt", std::uintmax_t{1} << 30);
    EXPECT_EQ(Failure("ridky.txt"), Message("ridky.txt", "Je větší než 4 MiB"));
}

TEST_F(TReadTextFile, UnreadableFileGivesTheSystemsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Write("zamceny.txt", "x");
    std::filesystem::permissions(Folder / "zamceny.txt", std::filesystem::perms::none);
    EXPECT_EQ(Failure("zamceny.txt"), Message("zamceny.txt", std::strerror(EACCES)));
}

// A regular file whose read fails: the process's own memory has nothing mapped at address 0.
TEST_F(TReadTextFile, FailingReadGivesTheSystemsReason) {
    EXPECT_EQ(Failure("/proc/self/mem"),
              "Soubor \"/proc/self/mem\" nelze otevřít. " + std::string(std::strerror(EIO)));
}
