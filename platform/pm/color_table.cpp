// The colours of the default colour table's indices, as fixed RGB values.
#include <array>

#include "platform/pm/presparams.h"

namespace {
struct IndexColor {
    LONG index;
    ULONG rgb;
};

// The size must match the rows: a larger one would add zeroed entries that answer for index 0. Red
// is the high byte, as in 0x800000 for CLR_DARKRED.
constexpr std::array<IndexColor, 18> kColors{{
    {CLR_WHITE, 0xFFFFFF},
    {CLR_BLACK, 0x000000},
    {CLR_BACKGROUND, 0xFFFFFF},
    {CLR_BLUE, 0x0000FF},
    {CLR_RED, 0xFF0000},
    {CLR_PINK, 0xFF00FF},
    {CLR_GREEN, 0x00FF00},
    {CLR_CYAN, 0x00FFFF},
    {CLR_YELLOW, 0xFFFF00},
    {CLR_NEUTRAL, 0x000000},
    {CLR_DARKGRAY, 0x808080},
    {CLR_DARKBLUE, 0x000080},
    {CLR_DARKRED, 0x800000},
    {CLR_DARKPINK, 0x800080},
    {CLR_DARKGREEN, 0x008000},
    {CLR_DARKCYAN, 0x008080},
    {CLR_BROWN, 0x808000},
    {CLR_PALEGRAY, 0xCCCCCC},
}};
}  // namespace

// An index not in the table gives false and leaves *rgb as it was; a null rgb only asks whether
// the index is known.
bool PmColorIndexToRgb(LONG index, ULONG* rgb)
{
    for (const IndexColor& c : kColors) {
        if (c.index == index) {
            if (rgb)
                *rgb = c.rgb;
            return true;
        }
    }
    return false;
}
