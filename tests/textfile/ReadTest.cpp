#include "textfile/SystemFile.h"
#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Each test reads in its own empty folder, which is also the working directory, so that bare
// names are looked up there as the program looks them up.
class TReadTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        do
            Folder = std::filesystem::temp_directory_path() / ("textfile-" + std::to_string(random()));
        while (!std::filesystem::create_directory(Folder));
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Folder);
    }
    void TearDown() override {
        std::filesystem::current_path(Previous);
        std::filesystem::remove_all(Folder);
    }

    // Names are UTF-8, as the program passes them.
    static std::filesystem::path PathOf(const std::string& Name) {
        return std::u8string(Name.begin(), Name.end());
    }

    void Write(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(Folder / PathOf(Name), std::ios::binary) << Bytes;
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
        const std::u8string full = (Folder / PathOf(Name)).make_preferred().u8string();
        return "Soubor \"" + std::string(full.begin(), full.end()) + "\" nelze otevřít. " + Reason;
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
#ifndef _WIN32
    std::filesystem::create_symlink("t.txt", Folder / "odkaz.txt");
    EXPECT_EQ(ReadTextFileBytes("odkaz.txt"), bytes);
#endif
}

// Czech letters in the folder's and the file's names, read and named in messages as UTF-8 (on
// Windows through wide characters, whatever the code page).
TEST_F(TReadTextFile, NamesAreUtf8) {
    const std::string folder = "složka čtverců";
    std::filesystem::create_directory(Folder / PathOf(folder));
    Write(folder + "/přímka ů.txt", "ř");
    EXPECT_EQ(ReadTextFileBytes(folder + "/přímka ů.txt"), "ř");
    const std::string missing = folder + "/chybí.txt";
    const std::string failure = Failure(missing);
    EXPECT_EQ(failure.rfind(Message(missing, ""), 0), 0u) << failure;
}

#ifdef _WIN32
TEST_F(TReadTextFile, MissingFileGivesTheSystemsReason) {
    EXPECT_EQ(Failure("chybi.txt"), Message("chybi.txt", WindowsErrorReason(ERROR_FILE_NOT_FOUND)));
    const std::string reason = WindowsErrorReason(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '\n');
}

// A folder, a device and a named pipe (whose reading waits for a writer) are refused by their kind.
TEST_F(TReadTextFile, RefusesWhatIsNotARegularFile) {
    std::filesystem::create_directory(Folder / "slozka.txt");
    const std::string pipe = "\\\\.\\pipe\\regrese-read-test-" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4,
                                           512, 512, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    struct Case {
        std::string Name;
        std::string Expected;
    };
    const Case cases[] = {
        {"slozka.txt", Message("slozka.txt", FolderReason)},
        {"NUL", "Soubor \"" + FullPath("NUL") + "\" nelze otevřít. " + DeviceReason},
        {pipe, "Soubor \"" + FullPath(pipe) + "\" nelze otevřít. " + PipeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Failure(c.Name), c.Expected);
    }
    CloseHandle(server);
}
#else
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
#endif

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

#ifndef _WIN32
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
#endif
