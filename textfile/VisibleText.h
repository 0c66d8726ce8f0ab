#pragma once
// Text from outside (a value in a data file, a file's name) as a message shows it: valid UTF-8 in
// which every control character is written out, so that nothing in it can cut the message short
// (a NUL ends a C string), drive the terminal it is printed to (ESC ] 0 ; … BEL retitles it) or
// reorder what follows it (the bidirectional overrides).

#include <cstddef>
#include <string>
#include <string_view>

// Appends the character as UTF-8, or as "\0", "\x1b" or "\u202e" when it is a control character;
// a lone surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendVisible(std::string& Out, char32_t Point);

// At most MaxCharacters characters of Text, each as AppendVisible writes it, and "…" after them
// when Text is longer; a surrogate pair counts as one character and is never split.
std::string VisibleText(std::u16string_view Text, std::size_t MaxCharacters);

// Bytes that should be UTF-8, as a file name is: each valid character as AppendVisible writes it,
// each byte that is not part of one as "\xff".
std::string VisibleBytes(std::string_view Bytes);
