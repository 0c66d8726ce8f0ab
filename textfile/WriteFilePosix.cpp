// Saving a file so that a failure never damages the old one, where the system is POSIX.
#include "textfile/SystemFile.h"
#include "textfile/TextFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowSystemError(const std::string& Path, const char* What, int Error) {
    throw ETextFileError(FileMessage(Path, What, std::strerror(Error)));
}

[[noreturn]] void SaveFailed(const std::string& Path, int Error) {
    ThrowSystemError(Path, "nelze uložit", Error);
}

class TDescriptor {
public:
    explicit TDescriptor(int Descriptor) : Fd(Descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    // Closes now, for the close's own error.
    int Close() { return ::close(std::exchange(Fd, -1)); }
    int Fd;
};

// The file a save writes: Path itself, or, when Path is a symbolic link, the file it leads to, so
// that the link stays and what it points at gets the items.
std::filesystem::path SaveTarget(const std::filesystem::path& Path) {
    std::filesystem::path target = Path;
    // As many links as the system itself follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            SaveFailed(Path.string(), errno);
        link.resize(static_cast<std::size_t>(n));
        target = target.parent_path() / link;
    }
    SaveFailed(Path.string(), ELOOP);
}

void WriteAll(int Fd, std::string_view Bytes, int& Error) {
    for (std::size_t done = 0; done < Bytes.size() && Error == 0;) {
        const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            Error = errno;
    }
}

// A file with more than one name (a hard link) is written where it is, so that every name keeps
// showing the same items. Its room is taken first, so that a full disk fails before anything is
// overwritten; a crash in the middle of the write itself can leave it part old, part new.
void WriteInPlace(const std::string& Shown, const std::filesystem::path& Target, std::string_view Bytes) {
    TDescriptor file(::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Fd < 0)
        SaveFailed(Shown, errno);
    int error = 0;
    if (!Bytes.empty()) {
        const int reserved = ::posix_fallocate(file.Fd, 0, static_cast<off_t>(Bytes.size()));
        // File systems without preallocation say EOPNOTSUPP; the write then finds out.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            error = reserved;
    }
    WriteAll(file.Fd, Bytes, error);
    if (error == 0 && ::ftruncate(file.Fd, static_cast<off_t>(Bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.Fd) != 0)
        error = errno;
    if (file.Close() != 0 && error == 0)
        error = errno;
    if (error != 0)
        SaveFailed(Shown, error);
}

// Temporary files are named ".regrese-<process>-<n>.tmp": short, so that a name of 255 bytes can
// still be saved, and recognisable, so that the next save in the folder removes those of a
// process that was killed in the middle of its save.
constexpr std::string_view TemporaryPrefix = ".regrese-";
constexpr std::string_view TemporarySuffix = ".tmp";

std::string TemporaryName(pid_t Process, int Attempt) {
    return std::string(TemporaryPrefix) + std::to_string(Process) + "-" + std::to_string(Attempt) +
           std::string(TemporarySuffix);
}

// The process that made a temporary file of ours, or 0 for any other name.
pid_t TemporaryOwner(std::string_view Name) {
    if (!Name.starts_with(TemporaryPrefix) || !Name.ends_with(TemporarySuffix))
        return 0;
    Name.remove_prefix(TemporaryPrefix.size());
    Name.remove_suffix(TemporarySuffix.size());
    pid_t process = 0;
    int attempt = 0;
    const char* end = Name.data() + Name.size();
    const auto [dash, error] = std::from_chars(Name.data(), end, process);
    if (error != std::errc() || process <= 0 || dash == end || *dash != '-')
        return 0;
    const auto [last, error2] = std::from_chars(dash + 1, end, attempt);
    return error2 == std::errc() && last == end ? process : 0;
}

void RemoveStaleTemporaries(const std::filesystem::path& Folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryOwner(name);
        // A process that still runs (or that this one may not signal) may be saving right now.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            (void)::unlink(it->path().c_str());
    }
}

// Gives the new file the owner, group and permissions of the one it replaces, as far as the
// system lets this process. A set-user or set-group bit is kept only where that owner or group
// could be kept: it must never pass to someone else's file.
void KeepOwnerAndMode(int Fd, const struct stat& Old) {
    if (::fchown(Fd, Old.st_uid, Old.st_gid) != 0)
        (void)::fchown(Fd, static_cast<uid_t>(-1), Old.st_gid);
    struct stat now {};
    if (::fstat(Fd, &now) != 0)
        return;
    mode_t mode = Old.st_mode & 07777;
    if (now.st_uid != Old.st_uid)
        mode &= static_cast<mode_t>(~S_ISUID);
    if (now.st_gid != Old.st_gid)
        mode &= static_cast<mode_t>(~S_ISGID);
    (void)::fchmod(Fd, mode);
}

// A new file in Folder, opened for writing, under a temporary name.
int CreateTemporary(const std::string& Shown, const std::filesystem::path& Folder, std::string& Name) {
    for (int attempt = 0;; ++attempt) {
        Name = (Folder / TemporaryName(::getpid(), attempt)).string();
        const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST || attempt >= 100)
            SaveFailed(Shown, errno);
    }
}

void ReplaceAtomically(const std::string& Shown, const std::filesystem::path& Target, std::string_view Bytes,
                       const struct stat* Old) {
    const std::filesystem::path folder = Target.parent_path();
    RemoveStaleTemporaries(folder);
    std::string temporary;
    TDescriptor file(CreateTemporary(Shown, folder, temporary));
    if (Old)
        KeepOwnerAndMode(file.Fd, *Old);
    int error = 0;
    WriteAll(file.Fd, Bytes, error);
    if (error == 0 && ::fsync(file.Fd) != 0)
        error = errno;
    if (file.Close() != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), Target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        SaveFailed(Shown, error);
    }
    // The rename itself reaches the disk with the folder.
    const TDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Fd >= 0)
        (void)::fsync(directory.Fd);
}

} // namespace

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
    const std::string full = FullPath(Path);
    const std::filesystem::path given(full);
    if (!given.has_filename())
        SaveFailed(full, EISDIR);
    const std::filesystem::path target = SaveTarget(given);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        SaveFailed(full, EISDIR);
    // A FIFO, a device or a socket is never replaced by a file, nor written into: a FIFO would
    // wait for a reader, and /dev/full would take a picture's place in a listing.
    if (exists && !S_ISREG(old.st_mode))
        throw ETextFileError(FileMessage(full, "nelze uložit", KindReason(old.st_mode)));
    if (exists && old.st_nlink > 1)
        WriteInPlace(full, target, Bytes);
    else
        ReplaceAtomically(full, target, Bytes, exists ? &old : nullptr);
}

bool IsSameFile(const std::string& First, const std::string& Second) {
    struct stat a {
    }, b{};
    return ::stat(First.c_str(), &a) == 0 && ::stat(Second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
