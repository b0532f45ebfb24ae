// The image table: the program's icons, pointers and bitmap, built in from
// resources/art/*.png (drawn by tools/art/draw_art.py), each also at twice its size
// (*@2x.png) for a screen of twice the pixel density. Two icon ids that show
// the same picture share one file.
#include <cstddef>

#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

extern const unsigned char art_icon_2000[];
extern const std::size_t art_icon_2000_size;
extern const unsigned char art_icon_301[];
extern const std::size_t art_icon_301_size;
extern const unsigned char art_icon_401_402[];
extern const std::size_t art_icon_401_402_size;
extern const unsigned char art_icon_501_502[];
extern const std::size_t art_icon_501_502_size;
extern const unsigned char art_pointer_2001[];
extern const std::size_t art_pointer_2001_size;
extern const unsigned char art_pointer_1607[];
extern const std::size_t art_pointer_1607_size;
extern const unsigned char art_bitmap_1601[];
extern const std::size_t art_bitmap_1601_size;

extern const unsigned char art_icon_2000_2x[];
extern const std::size_t art_icon_2000_2x_size;
extern const unsigned char art_icon_301_2x[];
extern const std::size_t art_icon_301_2x_size;
extern const unsigned char art_icon_401_402_2x[];
extern const std::size_t art_icon_401_402_2x_size;
extern const unsigned char art_icon_501_502_2x[];
extern const std::size_t art_icon_501_502_2x_size;
extern const unsigned char art_pointer_2001_2x[];
extern const std::size_t art_pointer_2001_2x_size;
extern const unsigned char art_pointer_1607_2x[];
extern const std::size_t art_pointer_1607_2x_size;
extern const unsigned char art_bitmap_1601_2x[];
extern const std::size_t art_bitmap_1601_2x_size;

std::span<const ImageResource> ArtImages()
{
    // Hot spots count from the bottom left: the sword's point is at the left
    // edge, 24 pixels up; the flag is held at the foot of its pole.
    static const ImageResource images[] = {
        // id                 kind                picture                                           hot spot  what it shows, the picture at 2x
        {ICON_APP,          ImageKind::Icon,    art_icon_2000,    art_icon_2000_size,            0, 0,   "Brine keg", art_icon_2000_2x, art_icon_2000_2x_size},
        {PTR_APP,           ImageKind::Pointer, art_pointer_2001, art_pointer_2001_size,         0, 24,  "Cutlass", art_pointer_2001_2x, art_pointer_2001_2x_size},
        {ICON_ABOUT,        ImageKind::Icon,    art_icon_301,     art_icon_301_size,             0, 0,   "Pirate hat", art_icon_301_2x, art_icon_301_2x_size},
        {ICON_FLOPPY_LEFT,  ImageKind::Icon,    art_icon_401_402, art_icon_401_402_size,         0, 0,   "Floppy disk", art_icon_401_402_2x, art_icon_401_402_2x_size},
        {ICON_FLOPPY_RIGHT, ImageKind::Icon,    art_icon_401_402, art_icon_401_402_size,         0, 0,   "Floppy disk", art_icon_401_402_2x, art_icon_401_402_2x_size},
        {ICON_SHIP_LEFT,    ImageKind::Icon,    art_icon_501_502, art_icon_501_502_size,         0, 0,   "Sailing ship", art_icon_501_502_2x, art_icon_501_502_2x_size},
        {ICON_SHIP_RIGHT,   ImageKind::Icon,    art_icon_501_502, art_icon_501_502_size,         0, 0,   "Sailing ship", art_icon_501_502_2x, art_icon_501_502_2x_size},
        {BMP_PIRATE,        ImageKind::Bitmap,  art_bitmap_1601,  art_bitmap_1601_size,          0, 0,   "Skeleton pirate mopping the deck", art_bitmap_1601_2x, art_bitmap_1601_2x_size},
        {PTR_FLAG,          ImageKind::Pointer, art_pointer_1607, art_pointer_1607_size,         2, 0,   "Pirate flag", art_pointer_1607_2x, art_pointer_1607_2x_size},
    };
    return images;
}
