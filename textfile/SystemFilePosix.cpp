#include "textfile/SystemFile.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason) {
    throw TextFileFailure(Path, Reason);
}

[[noreturn]] void FailWithSystemReason(const std::string& Path, int Error) {
    Fail(Path, std::strerror(Error));
}

// Anything but a regular file is refused by its kind: reading a FIFO waits for a writer, a device
// may never end, and a folder holds no text.
void RequireRegular(const std::string& Path, const struct stat& Info) {
    if (const char* reason = KindReason(Info.st_mode))
        Fail(Path, reason);
}

void RequireSmall(const std::string& Path, const struct stat& Info) {
    if (Info.st_size < 0 || static_cast<std::uintmax_t>(Info.st_size) > MaxTextFileBytes)
        Fail(Path, TooLargeReason());
}

class TFileDescriptor {
public:
    explicit TFileDescriptor(int Descriptor) : Fd(Descriptor) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { ::close(Fd); }
    const int Fd;
};

std::string ReadOpenFile(const std::string& Path, int Fd) {
    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t n = ::read(Fd, buffer.data(), buffer.size());
        if (n == 0)
            return bytes;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailWithSystemReason(Path, errno);
        }
        const auto count = static_cast<std::size_t>(n);
        // The file may have grown since it was measured.
        if (count > MaxTextFileBytes - bytes.size())
            Fail(Path, TooLargeReason());
        bytes.append(buffer.data(), count);
    }
}

// A file rewritten while it was read gives a mixture of its old and new text, which may still
// read as items. /proc's files, whose size says 0 and whose text is made as it is read, are
// refused by the same rule.
bool Unchanged(const struct stat& Before, const struct stat& After, std::size_t BytesRead) {
    return Before.st_size == After.st_size && static_cast<std::uintmax_t>(After.st_size) == BytesRead &&
           Before.st_mtim.tv_sec == After.st_mtim.tv_sec && Before.st_mtim.tv_nsec == After.st_mtim.tv_nsec;
}

} // namespace

const char* KindReason(mode_t Mode) {
    if (S_ISREG(Mode))
        return nullptr;
    if (S_ISDIR(Mode))
        return FolderReason;
    if (S_ISFIFO(Mode))
        return PipeReason;
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return DeviceReason;
    if (S_ISSOCK(Mode))
        return SocketReason;
    return NotRegularReason;
}

std::string ReadRegularFile(const std::string& Path) {
    // The kind is checked before opening, so that no device or FIFO is ever opened, and again on
    // the open file, in case the name was replaced in between.
    struct stat info {};
    if (::stat(Path.c_str(), &info) != 0)
        FailWithSystemReason(Path, errno);
    RequireRegular(Path, info);
    RequireSmall(Path, info);

    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        FailWithSystemReason(Path, errno);
    const TFileDescriptor file(fd);
    if (::fstat(file.Fd, &info) != 0)
        FailWithSystemReason(Path, errno);
    RequireRegular(Path, info);
    RequireSmall(Path, info);
    std::string bytes = ReadOpenFile(Path, file.Fd);
    struct stat after {};
    if (::fstat(file.Fd, &after) != 0)
        FailWithSystemReason(Path, errno);
    if (!Unchanged(info, after, bytes.size()))
        Fail(Path, "Soubor se během čtení změnil");
    return bytes;
}
