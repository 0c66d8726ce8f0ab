#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// One UTF-8 sequence starting at Bytes[At]. On success returns the code point; otherwise returns
// nothing. Either way At moves past what was read: a whole sequence, or the longest start of one
// that could still have been valid (at least one byte).
std::optional<char32_t> NextUtf8(std::string_view Bytes, std::size_t& At);
