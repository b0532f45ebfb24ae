// Text in the window layer is code page 437; Qt speaks Unicode. Every string
// crosses between the two here, through the one table in platform/base.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QList>
#include <QString>

namespace pmqt {

// The Unicode character that a code page 437 byte shows. Bytes below 0x80 are
// ASCII, control characters included, so tabs and line ends survive.
char16_t cp437ToUnicode(unsigned char byte);

// The code page 437 byte for a Unicode character, or nothing when the code
// page cannot hold it.
std::optional<unsigned char> unicodeToCp437(char32_t character);

QString FromCp437(std::string_view text);

// What a typed character becomes: its byte, or for a character the code
// page cannot hold but has a near form of (dashes, curly quotes, the
// ellipsis, the no-break spaces) that form; empty when it has neither.
std::string typedAsCp437(char32_t character);

// What to do with characters that code page 437 cannot hold.
enum class Unmappable {
    Drop,
    Question,
    Nearest  // the near form where there is one (typedAsCp437), else dropped
};

// `dropped`, when given, tells whether a character was dropped.
std::string toCp437(const QString& text, Unmappable unmappable = Unmappable::Question, bool* dropped = nullptr);

}  // namespace pmqt
