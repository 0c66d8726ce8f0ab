// Saving a file so that a failure never damages the old one, where the system is Windows.
#include "textfile/SystemFile.h"
#include "textfile/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include <windows.h>

namespace {

[[noreturn]] void FailSaving(const std::string& FullName, unsigned long Code) {
    throw ETextFileError(FileMessage(FullName, "nelze uložit", WindowsErrorReason(Code)));
}

} // namespace

bool IsSameFile(const std::string& First, const std::string& Second) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(WidePath(First)),
                                       std::filesystem::path(WidePath(Second)), error);
}

// As on POSIX: a new file beside the old one, written, flushed and then put in its place, so that
// a failed save never damages the old file.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
    const std::string full = FullPath(Path);
    const std::filesystem::path target(WidePath(full));
    if (!target.has_filename())
        FailSaving(full, ERROR_DIRECTORY);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = (target.parent_path() /
                     (L"." + target.filename().wstring() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) +
                      L"-" + std::to_wstring(attempt)))
                        .wstring();
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt >= 100))
            FailSaving(full, GetLastError());
    }
    DWORD error = 0;
    for (std::size_t done = 0; done < Bytes.size() && error == 0;) {
        const std::size_t chunk =
            std::min<std::size_t>(Bytes.size() - done, std::numeric_limits<DWORD>::max());
        DWORD n = 0;
        if (WriteFile(file, Bytes.data() + done, static_cast<DWORD>(chunk), &n, nullptr) == 0)
            error = GetLastError();
        done += n;
    }
    if (error == 0 && FlushFileBuffers(file) == 0)
        error = GetLastError();
    if (CloseHandle(file) == 0 && error == 0)
        error = GetLastError();
    if (error == 0 && MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        error = GetLastError();
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        FailSaving(full, error);
    }
}
