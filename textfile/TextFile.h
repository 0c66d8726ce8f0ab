#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The largest file read as a text (4 MiB).
inline constexpr std::size_t MaxTextFileBytes = std::size_t{4} << 20;

class ETextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a regular file whole without ever blocking: a FIFO, device, socket or folder, a file
// over MaxTextFileBytes, a failing read, a file that changed while it was read (its size or
// modification time differ after the read) or running out of memory throw ETextFileError whose
// what() is the whole Czech message in UTF-8, naming the file's full path and the reason, in the
// form: Soubor "<full path>" nelze otevřít. <reason>
std::string ReadTextFileBytes(const std::string& Path);

// Replaces Path with Bytes so that a reader sees either the old file whole or the new one whole:
// written to a new file in the same folder (".regrese-<process>-<n>.tmp"), flushed to the disk,
// then renamed over Path. The new file keeps the old one's permissions, and its owner and group
// where the system allows. A symbolic link stays and the file it leads to is replaced; a file with
// more than one hard link is written in place instead, so that all its names keep one content.
// What is not a regular file (a FIFO, a device, a socket, a folder), also at the end of a link, is
// refused without being opened. Throws ETextFileError naming the full path and the system's
// reason; the old file is then untouched (except in place, where a failed write can leave it part
// new).
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);

// Whether both names lead to one file that exists (the same device and inode, links followed).
bool IsSameFile(const std::string& First, const std::string& Second);

// Path made absolute against the working directory, as the messages name files.
std::string FullPath(const std::string& Path);

// FullPath as a message shows it: readable UTF-8 whatever bytes the name holds (VisibleBytes).
std::string ShownPath(const std::string& Path);
// Every message about a file has this one form: Soubor "<full path>" <What>. <Reason>, the path
// as ShownPath shows it
// (What such as "nelze otevřít"; without a Reason the message ends at the full stop).
std::string FileMessage(const std::string& Path, std::string_view What, std::string_view Reason = {});

// Bytes to text: a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE) picks the encoding and is
// dropped; without one, valid UTF-8 is UTF-8 and anything else windows-1250. The result is
// valid UTF-16 (ill-formed input becomes U+FFFD) and every line ends in CR LF (CR LF, lone CR
// and lone LF in the input each end a line).
std::u16string DecodeTextBytes(std::string_view Bytes);

// Text to UTF-8, for messages and files; a surrogate without its pair becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view Text);
