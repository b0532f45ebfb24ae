// Code page 437, the program's single-byte text, against Unicode: one table
// for every place text leaves the program (the screen, exported files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character that a code page 437 byte shows. Bytes below 0x80 are
// ASCII, control characters included, so tabs and line ends survive.
char16_t cp437ToUnicode(unsigned char byte);

// The text in UTF-8, each byte through cp437ToUnicode.
std::string cp437ToUtf8(std::string_view text);

// UTF-8 text (a file name) in code page 437; nullopt when it holds a
// character the code page has not, or is no valid UTF-8.
std::optional<std::string> utf8ToCp437(std::string_view text);

}  // namespace platform
