#pragma once
// Where reading a text meets the operating system: one function, with a POSIX and a Windows
// body. Paths are UTF-8 on every system (wide characters on Windows).

#include <string>

// Reads the regular file at Path whole, as ReadTextFileBytes promises: anything but a regular
// file, a file over MaxTextFileBytes or a failing read throws ETextFileError with the reason.
std::string ReadRegularFile(const std::string& Path);

// The reasons given for what is refused by its kind or size, the same on every system.
inline constexpr const char* FolderReason = "Je to složka, ne obyčejný soubor";
inline constexpr const char* PipeReason = "Je to pojmenovaná roura, ne obyčejný soubor";
inline constexpr const char* DeviceReason = "Je to zařízení, ne obyčejný soubor";
inline constexpr const char* SocketReason = "Je to soket, ne obyčejný soubor";
inline constexpr const char* NotRegularReason = "Není to obyčejný soubor";
std::string TooLargeReason();

#ifndef _WIN32
#include <sys/types.h>
// Why a file of the kind Mode (stat's st_mode) is neither read nor written: one of the reasons
// above, or nullptr for a regular file.
const char* KindReason(mode_t Mode);
#endif

#ifdef _WIN32
// Path as Windows' wide characters.
std::wstring WidePath(const std::string& Path);
// The system's message for a GetLastError() code, in UTF-8, without its line end.
std::string WindowsErrorReason(unsigned long Code);
#endif
