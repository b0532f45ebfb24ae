// Fonts are named "size.Face": the point size in decimal, a full stop and
// the face name, which may end in style words ("10.Helv", "24.Tms Rmn
// Italic"). Every reader of such a name goes through ParseFontNameSize.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pm {

enum class FontWeight {
    Normal,
    Bold
};
enum class FontSlant {
    Upright,
    Italic
};

// A face name taken apart: "Tms Rmn Bold Italic" is family "Tms Rmn", bold
// and italic.
struct FontFace {
    std::string family;  // without the style words
    FontWeight weight = FontWeight::Normal;
    FontSlant slant = FontSlant::Upright;
};

struct FontNameSize {
    int pointSize = 0;  // 1 to 999
    std::string face;   // as written after the full stop, without surrounding blanks
    FontFace parts;     // the face taken apart
};

// Nothing when the text is empty or not of the form "size.Face" (no full
// stop, no digits before it or other characters, size 0 or above 999, no
// face). A buffer read whole may carry its NUL and what follows: the name
// ends at the first NUL.
std::optional<FontNameSize> ParseFontNameSize(std::string_view text);

// Takes the style words (Bold, Italic, Oblique, in any case) off the end of
// a face name.
FontFace SplitFaceName(std::string_view face);

// The face name of a family with its style words: "Tms Rmn Bold Italic".
std::string JoinFaceName(const FontFace& face);

// The faces the program names itself, which a drawing back end maps onto
// families installed on the machine.
std::span<const std::string_view> ProgramFaceNames();

}  // namespace pm
