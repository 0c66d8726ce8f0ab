#pragma once
// A path and an error as the system names them in the program's messages: a path in full (on
// Windows with its drive and backslashes), and the system's own text for an error, strerror's on
// POSIX and FormatMessage's on Windows, whose codes differ.
#include <filesystem>
#include <string>

#ifdef _WIN32
#include "textfile/SystemFile.h"

#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

// UTF-8 both ways, as the program's paths are on every system.
inline std::string FullSystemPath(const std::string& Path) {
    const std::u8string full =
        std::filesystem::absolute(std::filesystem::path(std::u8string(Path.begin(), Path.end())))
            .make_preferred()
            .u8string();
    return std::string(full.begin(), full.end());
}

enum class TSystemError { NoSuchFile, NoSuchFolder, IsAFolder };

inline std::string SystemReason(TSystemError Error) {
#ifdef _WIN32
    const unsigned long codes[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED};
    return WindowsErrorReason(codes[static_cast<int>(Error)]);
#else
    const int codes[] = {ENOENT, ENOENT, EISDIR};
    return std::strerror(codes[static_cast<int>(Error)]);
#endif
}
