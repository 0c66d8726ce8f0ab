/*
 * Reads a regular file whole through Win32 calls and turns UTF-8 paths and system messages to and
 * from wide characters. ReadRegularFile widens the path, opens it, has the open handle checked for
 * kind and size, and then reads to the end in blocks. Each refusal or failed call on that path
 * leaves as the exception built by TextFileFailure, and the handle's owner closes it during
 * unwinding.
 */
#include "textfile/SystemFile.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"

#include <array>
#include <cstdint>

#include <windows.h>

namespace {

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason) {
    throw TextFileFailure(Path, Reason);
}

// Must run straight after the failed call, since a later system call may overwrite the thread's
// last error.
[[noreturn]] void FailWithSystemReason(const std::string& Path) {
    Fail(Path, WindowsErrorReason(GetLastError()));
}

// The first conversion only measures and the second fills the string. Length is passed explicitly,
// so no terminating NUL is counted.
std::string Utf8(const wchar_t* Text, int Length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Length, out.data(), size, nullptr, nullptr);
    return out;
}

// Sole owner of an open handle; copying is deleted because a second owner would close it twice.
class THandle {
public:
    explicit THandle(HANDLE Opened) : Handle(Opened) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { CloseHandle(Handle); }
    const HANDLE Handle;
};

// What a handle refers to, told apart as on POSIX: a named pipe waits for a writer and a
// character device (NUL, CON, COM1) may never end.
void RequireRegular(const std::string& Path, HANDLE File) {
    // Fail never returns, so the refusing cases need no break and only a disk file reaches the
    // size check.
    switch (GetFileType(File)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        Fail(Path, PipeReason);
    case FILE_TYPE_CHAR:
        Fail(Path, DeviceReason);
    default:
        Fail(Path, NotRegularReason);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(File, &info) == 0)
        FailWithSystemReason(Path);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Fail(Path, FolderReason);
    // The high half is widened to 64 bits before the shift, as a 32-bit value cannot be shifted by
    // 32. High 1 and low 0 give 4294967296.
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > MaxTextFileBytes)
        Fail(Path, TooLargeReason());
}

} // namespace

std::wstring WidePath(const std::string& Path) {
    const auto length = static_cast<int>(Path.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, Path.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Path.data(), length, out.data(), size);
    return out;
}

// Falls back to the bare code number when the system has no message for it.
std::string WindowsErrorReason(unsigned long Code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the
    // pointer argument, hence the cast; LocalFree releases it below.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, Code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "Chyba systému " + std::to_string(Code);
    DWORD end = length;
    while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' '))
        --end;
    std::string reason = Utf8(text, static_cast<int>(end));
    LocalFree(text);
    return reason;
}

std::string ReadRegularFile(const std::string& Path) {
    const std::wstring wide = WidePath(Path);
    // A folder opens only with backup semantics; it is then refused by its attributes. Reading
    // shares the file with writers, as the POSIX reader does.
    const HANDLE opened =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // CreateFileW reports failure with this value, not with a null handle.
    if (opened == INVALID_HANDLE_VALUE)
        FailWithSystemReason(Path);
    const THandle file(opened);
    RequireRegular(Path, file.Handle);

    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        DWORD n = 0;
        if (ReadFile(file.Handle, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) == 0)
            FailWithSystemReason(Path);
        // A successful read of zero bytes is the end of the file.
        if (n == 0)
            return bytes;
        // The file may have grown since it was measured.
        if (n > MaxTextFileBytes - bytes.size())
            Fail(Path, TooLargeReason());
        bytes.append(buffer.data(), n);
    }
}
