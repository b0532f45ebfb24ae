/*
 * Takes font names of the form "size.Face" apart and puts face names together again.
 * ParseFontNameSize cuts the text at its first NUL and first full stop, has the number checked,
 * and passes the trimmed face to SplitFaceName, which peels style words off the end. JoinFaceName
 * adds them back in a fixed order. A malformed name gives an empty optional.
 */
#include "platform/pm/font_name_size.h"

#include <algorithm>

namespace pm {

namespace {

constexpr int kLargestPointSize = 999;

// Static storage, so the span and views from ProgramFaceNames stay valid for the whole run.
constexpr std::string_view kProgramFaces[] = {"Helv", "Tms Rmn", "Courier"};

// Locale-independent: only ASCII letters fold.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Removes blanks only; tabs and other white space stay.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The point size before the full stop: digits only, 1 to 999.
std::optional<int> pointSizeOf(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    int size = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        size = size * 10 + (c - '0');
        // Checked after each digit, so size never passes 999 * 10 + 9 = 9999 and a long run of
        // digits cannot overflow. Leading zeros are accepted: "012" is 12.
        if (size > kLargestPointSize)
            return std::nullopt;
    }
    if (size == 0)
        return std::nullopt;
    return size;
}

}  // namespace

FontFace SplitFaceName(std::string_view face)
{
    FontFace result;
    // Works from the end: "Tms Rmn Bold Italic" loses "Italic", then "Bold", and stops at "Rmn".
    // Style words further in stay part of the family.
    for (;;) {
        face = trimmed(face);
        const auto space = face.rfind(' ');
        // The last remaining word is never taken as a style, so a face named just "Bold" is a
        // family.
        if (space == std::string_view::npos)
            break;
        const std::string_view word = face.substr(space + 1);
        if (equalsIgnoringCase(word, "Italic") || equalsIgnoringCase(word, "Oblique"))
            result.slant = FontSlant::Italic;
        else if (equalsIgnoringCase(word, "Bold"))
            result.weight = FontWeight::Bold;
        else
            break;
        face = face.substr(0, space);
    }
    result.family = std::string(face);
    return result;
}

// Always bold before italic, however the name was written, and "Oblique" comes back as "Italic".
std::string JoinFaceName(const FontFace& face)
{
    std::string name = face.family;
    if (face.weight == FontWeight::Bold)
        name += " Bold";
    if (face.slant == FontSlant::Italic)
        name += " Italic";
    return name;
}

std::optional<FontNameSize> ParseFontNameSize(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    // The first full stop ends the size, so "10.5.Helv" is size 10 with the face "5.Helv".
    const auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> size = pointSizeOf(text.substr(0, dot));
    if (!size)
        return std::nullopt;
    const std::string_view face = trimmed(text.substr(dot + 1));
    FontNameSize font;
    font.pointSize = *size;
    font.face = std::string(face);
    font.parts = SplitFaceName(face);
    // Refuses a name with nothing but blanks after the full stop.
    if (font.parts.family.empty())
        return std::nullopt;
    return font;
}

std::span<const std::string_view> ProgramFaceNames()
{
    return kProgramFaces;
}

}  // namespace pm
