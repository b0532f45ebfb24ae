// Code page 437 at the edge between the model's text and Qt's.
#include <gtest/gtest.h>

#include "platform/qt/qstring_cp437.h"

using namespace pmqt;

TEST(Cp437, EveryByteSurvivesTheRoundTrip)
{
    for (int byte = 0; byte < 256; ++byte) {
        char16_t unicode = cp437ToUnicode(static_cast<unsigned char>(byte));
        auto back = unicodeToCp437(unicode);
        ASSERT_TRUE(back.has_value()) << "byte " << byte;
        EXPECT_EQ(*back, byte) << "byte " << byte;
    }
}

TEST(Cp437, TheHighHalfShowsItsOwnGlyphs)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, u'Ç'}, {0x81, u'ü'}, {0x9B, u'¢'}, {0x9E, u'₧'}, {0xA9, u'⌐'},      {0xAB, u'½'},
        {0xAC, u'¼'}, {0xB0, u'░'}, {0xC5, u'┼'}, {0xDB, u'█'}, {0xE1, u'ß'},      {0xE6, u'µ'},
        {0xEA, u'Ω'}, {0xF8, u'°'}, {0xFD, u'²'}, {0xFE, u'■'}, {0xFF, u'\u00A0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToUnicode(c.byte), c.unicode) << "byte 0x" << std::hex << int(c.byte);
}

TEST(Cp437, ControlCharactersStayThemselves)
{
    // Menu texts carry a tab before the accelerator; data lines end in CR LF.
    for (char c : {'\t', '\r', '\n', '\0', '\x1b'})
        EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(c)), static_cast<char16_t>(c));
}

TEST(Cp437, LookalikesOfTheGreekGlyphsMapToThem)
{
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 0xE1);  // beta typed for the sharp s
    EXPECT_EQ(unicodeToCp437(U'\u03BC'), 0xE6);  // mu for the micro sign
    EXPECT_EQ(unicodeToCp437(U'\u2126'), 0xEA);  // the ohm sign for omega
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte)
{
    for (char32_t c : {U'€', U'\u0100', U'\u4E2D', U'\U0001F600'})
        EXPECT_FALSE(unicodeToCp437(c).has_value()) << "U+" << std::hex << unsigned(c);
}

TEST(Cp437, StringsConvertBothWays)
{
    const std::string bytes = "Pirate \xAB of \x81"
                              "ber\t\xE1";
    const QString shown = FromCp437(bytes);
    EXPECT_EQ(shown, QString::fromUtf8("Pirate ½ of über\tß"));
    EXPECT_EQ(toCp437(shown), bytes);
}

TEST(Cp437, UnmappableCharactersAreDroppedOrMarked)
{
    const QString text = QString::fromUtf8("a€b😀c");
    EXPECT_EQ(toCp437(text, Unmappable::Question), "a?b?c");
    EXPECT_EQ(toCp437(text, Unmappable::Drop), "abc");
}
