// Fonts are named the platform's way, "size.Face" ("10.Helv", "24.Tms Rmn
// Italic"); the old face names are mapped onto families installed here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QFont>

namespace pmqt {

enum class FontWeight { Normal, Bold };
enum class FontSlant { Upright, Italic };

struct FontNameSize {
    int pointSize = 0;
    std::string face;  // without the style words
    FontWeight weight = FontWeight::Normal;
    FontSlant slant = FontSlant::Upright;
};

// Nothing when the string is empty or not of the form "size.Face".
std::optional<FontNameSize> ParseFontNameSize(std::string_view text);

// The Qt font for a parsed name.
QFont QtFont(const FontNameSize& font);

// The Qt font for a "size.Face" string; the layer's default font when the
// string is empty or cannot be parsed.
QFont QtFont(std::string_view fontNameSize);

}  // namespace pmqt
