// Dialog units: a quarter of the default dialog font's average character
// width across, an eighth of its character height up.
#include "platform/pm/backend.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/presparams.h"

namespace {

struct DialogUnit {
    LONG charWidth;   // average character width, pixels
    LONG charHeight;  // ascender plus descender, pixels
};

DialogUnit dialogUnit()
{
    // Before any back end exists there is no font; a typical 10-point cell.
    if (!pm::haveBackend())
        return {6, 14};
    const pm::FontInfo font = pm::backend().fontInfo(PM_DEFAULT_FONT);
    return {font.averageCharWidth, font.maxAscender + font.maxDescender};
}

}  // namespace

LONG PmDialogUnitsToPixelsX(LONG units)
{
    return units * dialogUnit().charWidth / 4;
}

LONG PmDialogUnitsToPixelsY(LONG units)
{
    return units * dialogUnit().charHeight / 8;
}
