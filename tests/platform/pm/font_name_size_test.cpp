// "size.Face" font names: the point size, the face and its style words.
#include <gtest/gtest.h>

#include "platform/pm/font_name_size.h"

using namespace pm;
using namespace std::literals;

TEST(FontNameSize, NamesAreReadWithTheirStyleWords)
{
    struct Case {
        // A view rather than a C string, so the "20.Helv" entry really contains its NUL and the
        // text behind it. The parser has to stop at the NUL itself.
        std::string_view text;
        int points;
        // The face keeps its style words as typed, "Courier italic" included, while the family
        // loses them. "Oblique" counts as italic.
        const char* face;
        const char* family;
        FontWeight weight;
        FontSlant slant;
    };
    const Case cases[] = {
        {"10.Helv"sv, 10, "Helv", "Helv", FontWeight::Normal, FontSlant::Upright},
        {"24.Tms Rmn Italic"sv, 24, "Tms Rmn Italic", "Tms Rmn", FontWeight::Normal, FontSlant::Italic},
        {"8.Helv Bold"sv, 8, "Helv Bold", "Helv", FontWeight::Bold, FontSlant::Upright},
        {"12.Tms Rmn Bold Italic"sv, 12, "Tms Rmn Bold Italic", "Tms Rmn", FontWeight::Bold,
         FontSlant::Italic},
        {"14.Courier italic"sv, 14, "Courier italic", "Courier", FontWeight::Normal, FontSlant::Italic},
        {"9.DejaVu Sans Oblique"sv, 9, "DejaVu Sans Oblique", "DejaVu Sans", FontWeight::Normal,
         FontSlant::Italic},
        {"20.Helv\0garbage after the terminator"sv, 20, "Helv", "Helv", FontWeight::Normal,
         FontSlant::Upright},
        {"11.  Helv  "sv, 11, "Helv", "Helv", FontWeight::Normal, FontSlant::Upright},
        {"10.Tms.Rmn"sv, 10, "Tms.Rmn", "Tms.Rmn", FontWeight::Normal,
         FontSlant::Upright},  // split at the first
        {"999.Helv"sv, 999, "Helv", "Helv", FontWeight::Normal, FontSlant::Upright},
    };
    for (const Case& c : cases) {
        auto font = ParseFontNameSize(c.text);
        // Stops the test when parsing fails, because the lines below dereference the optional.
        ASSERT_TRUE(font.has_value()) << c.text;
        EXPECT_EQ(font->pointSize, c.points) << c.text;
        EXPECT_EQ(font->face, c.face) << c.text;
        EXPECT_EQ(font->parts.family, c.family) << c.text;
        EXPECT_EQ(font->parts.weight, c.weight) << c.text;
        EXPECT_EQ(font->parts.slant, c.slant) << c.text;
    }
}

TEST(FontNameSize, MalformedNamesAreNone)
{
    // Covers a missing dot, an empty size or face, a face of blanks, zero, stray letters and a
    // sign. 1000 is one past the largest size accepted above, and the twenty-digit number exceeds
    // 64 bits, so it must be refused and not wrap to a usable size.
    for (const char* text : {"", "Helv", ".Helv", "10.", "10.   ", "0.Helv", "x10.Helv", "1x.Helv", "-5.Helv",
                             "1000.Helv", "99999999999999999999.Helv"})
        EXPECT_FALSE(ParseFontNameSize(text).has_value()) << '"' << text << '"';
}

TEST(FontNameSize, FaceNamesComeApartAndTogetherAgain)
{
    struct Case {
        const char* name;
        FontFace parts;
        const char* joined;  // style words in one order, as the program writes them
    };
    // Splitting takes style words in either order, but joining writes Bold before Italic, so "Helv
    // Italic Bold" returns as "Helv Bold Italic". A style word with no family before it is itself
    // the family, as "Bold" shows.
    const Case cases[] = {
        {"Tms Rmn Italic", {"Tms Rmn", FontWeight::Normal, FontSlant::Italic}, "Tms Rmn Italic"},
        {"Helv Italic Bold", {"Helv", FontWeight::Bold, FontSlant::Italic}, "Helv Bold Italic"},
        {"Courier", {"Courier", FontWeight::Normal, FontSlant::Upright}, "Courier"},
        {"Bold", {"Bold", FontWeight::Normal, FontSlant::Upright}, "Bold"},  // a face of that name
        {"", {"", FontWeight::Normal, FontSlant::Upright}, ""},
    };
    for (const Case& c : cases) {
        FontFace face = SplitFaceName(c.name);
        EXPECT_EQ(face.family, c.parts.family) << c.name;
        EXPECT_EQ(face.weight, c.parts.weight) << c.name;
        EXPECT_EQ(face.slant, c.parts.slant) << c.name;
        // Joins the result of the split, not the expected parts, so this checks the whole round
        // trip.
        EXPECT_EQ(JoinFaceName(face), c.joined) << c.name;
    }
}
