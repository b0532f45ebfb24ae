// The built-in pictures: each id is there in its kind, is a PNG of the size
// the program expects, and the pictures given as 16-colour images use at most
// sixteen colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// Walks the chunks of a PNG by hand and checks the result against a table of expected pictures.
// ReadHeader takes size and colour type from fixed places in IHDR, then steps from chunk to chunk
// and sets valid only on reaching IEND, so a caller must test valid before using the other fields.
// Pixels are not decoded: the colour limit is judged by the palette alone.
struct PngHeader {
    bool valid = false;
    unsigned width = 0, height = 0;
    unsigned colourType = 0;
    unsigned opaqueColours = 0;  // palette entries not made transparent
};

unsigned BigEndian(const unsigned char* p)
{
    // Each byte is widened to unsigned before the shift, as a high byte shifted by 24 could
    // overflow an int. The bytes 0, 0, 1, 128 give 256 + 128 = 384.
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | p[3];
}

// Reads the chunks up to the image data: IHDR, PLTE and tRNS.
PngHeader ReadHeader(const unsigned char* png, std::size_t size)
{
    PngHeader h;
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) and a full IHDR chunk (25), which keeps the fixed offsets up
    // to 25 in range.
    if (size < 33 || std::memcmp(png, signature, 8) != 0 || std::memcmp(png + 12, "IHDR", 4) != 0) {
        return h;
    }
    h.width = BigEndian(png + 16);
    h.height = BigEndian(png + 20);
    h.colourType = png[25];
    unsigned palette = 0, transparent = 0;
    // A chunk is 4 bytes of length, 4 of kind, its data and a 4-byte checksum, so the next starts
    // 12 + length further on. IHDR at 8 with 13 data bytes leads to 33.
    for (std::size_t at = 8; at + 8 <= size;) {
        const unsigned length = BigEndian(png + at);
        const std::string kind(reinterpret_cast<const char*>(png + at + 4), 4);
        if (at + 12 + length > size) {
            return h;
        }
        if (kind == "PLTE") {
            palette = length / 3;
        } else if (kind == "tRNS") {
            for (unsigned i = 0; i < length; ++i) {
                // In a palette picture tRNS holds one alpha byte per entry. Only a zero counts as
                // transparent; a partly transparent entry still counts as a colour.
                transparent += png[at + 8 + i] == 0;
            }
        } else if (kind == "IEND") {
            h.valid = true;
            break;
        }
        at += 12 + length;
    }
    // A palette of 17 entries with one fully transparent gives 16, which is still within the
    // limit.
    h.opaqueColours = palette - transparent;
    return h;
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }
};

TEST_F(ArtTest, EveryPictureHasItsKindAndSize)
{
    const struct {
        ULONG id;
        ImageKind kind;
        unsigned width, height;
        bool sixteenColours;
    } pictures[] = {
        {ICON_APP, ImageKind::Icon, 32, 32, false},         {PTR_APP, ImageKind::Pointer, 32, 32, false},
        {ICON_ABOUT, ImageKind::Icon, 32, 32, false},       {ICON_FLOPPY_LEFT, ImageKind::Icon, 64, 64, true},
        {ICON_FLOPPY_RIGHT, ImageKind::Icon, 64, 64, true}, {ICON_SHIP_LEFT, ImageKind::Icon, 32, 32, true},
        {ICON_SHIP_RIGHT, ImageKind::Icon, 32, 32, true},   {BMP_PIRATE, ImageKind::Bitmap, 384, 256, true},
        {PTR_FLAG, ImageKind::Pointer, 32, 32, false},
    };
    for (const auto& p : pictures) {
        const ImageResource* image = pm::findImage(NULLHANDLE, p.id, p.kind);
        ASSERT_TRUE(image) << "picture " << p.id;
        ASSERT_TRUE(image->png && image->size > 0) << "picture " << p.id;
        const PngHeader h = ReadHeader(image->png, image->size);
        ASSERT_TRUE(h.valid) << "picture " << p.id << " is not a whole PNG";
        EXPECT_EQ(h.width, p.width) << "picture " << p.id;
        EXPECT_EQ(h.height, p.height) << "picture " << p.id;
        if (p.sixteenColours) {
            EXPECT_EQ(h.colourType, 3u) << "picture " << p.id << " has a palette";
            EXPECT_LE(h.opaqueColours, 16u) << "picture " << p.id;
        }
    }
    // The equal count makes a picture added without a row in this table fail.
    EXPECT_EQ(BrinekegResources().images.size(), std::size(pictures));
}

// The sword's point is the hot spot: the left edge, 24 pixels above the bottom.
TEST_F(ArtTest, SwordPointerHotSpotIsItsPoint)
{
    const ImageResource* sword = pm::findImage(NULLHANDLE, PTR_APP, ImageKind::Pointer);
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->hotX, 0);
    // The height is counted upwards from the bottom row, 0. Counted from the top of the 32 rows,
    // this would be row 7.
    EXPECT_EQ(sword->hotY, 24);
}

}  // namespace
