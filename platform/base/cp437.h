// Code page 437, the program's single-byte text, against Unicode: one table
// for every place text leaves the program (the screen, exported files).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Unicode character that a code page 437 byte shows. Bytes below 0x80 are
// ASCII, control characters included, so tabs and line ends survive.
char16_t cp437ToUnicode(unsigned char byte);

// The text in UTF-8, each byte through cp437ToUnicode.
std::string cp437ToUtf8(std::string_view text);

}  // namespace platform
