#include "program_state/settings.h"

#include <cstring>

#include "platform/pm/pm.h"
#include "program_state/shell_state.h"

RECTL windowRect = {0, 0, 0, 0};
char fontNameSize[kFontNameSizeBytes] = {};
char sortOrder = 'A';
LONG colorFore = CLR_BLACK;
LONG colorBack = CLR_WHITE;
ULONG descriptionOn = 0;

namespace {
struct ProfileKey {
    PCSZ key;
    void* setting;
    ULONG size;
};

// In the order they are read.
const ProfileKey kReadOrder[] = {
    {"Rcl.xLeft", &windowRect.xLeft, sizeof(LONG)},   {"Rcl.yBottom", &windowRect.yBottom, sizeof(LONG)},
    {"Rcl.xRight", &windowRect.xRight, sizeof(LONG)}, {"Rcl.yTop", &windowRect.yTop, sizeof(LONG)},
    {"Font", fontNameSize, kFontNameSizeBytes},       {"Sort", &sortOrder, 1},
    {"ColorFore", &colorFore, sizeof(LONG)},          {"ColorBack", &colorBack, sizeof(LONG)},
    {"DescOn", &descriptionOn, sizeof(ULONG)},
};

// In the order they are written after the rectangle.
const ProfileKey kViewSettings[] = {
    {"Font", fontNameSize, kFontNameSizeBytes}, {"ColorFore", &colorFore, sizeof(LONG)},
    {"ColorBack", &colorBack, sizeof(LONG)},    {"Sort", &sortOrder, 1},
    {"DescOn", &descriptionOn, sizeof(ULONG)},
};

void setDefaults()
{
    windowRect = RECTL{0, 0, 0, 0};
    std::memset(fontNameSize, 0, sizeof fontNameSize);
    sortOrder = 'A';
    colorFore = CLR_BLACK;
    colorBack = CLR_WHITE;
    descriptionOn = 0;
}

// Reads into a scratch buffer so that a failed read leaves the default whole.
// Numbers must come back at their full size; the font may be shorter, but it
// must hold its terminating NUL.
void readKey(const ProfileKey& k)
{
    char buffer[kFontNameSizeBytes] = {};
    ULONG size = k.size;
    if (!PrfQueryProfileData(HINI_USERPROFILE, appName, k.key, buffer, &size))
        return;
    bool isFont = k.setting == fontNameSize;
    if (isFont ? std::memchr(buffer, '\0', sizeof buffer) == nullptr : size != k.size)
        return;
    std::memcpy(k.setting, buffer, k.size);
}

// The largest coordinate and size a window can have; a stored value beyond it
// is not a place this program ever saved, and checking it here keeps every
// later sum and difference of the rectangle within 32 bits.
constexpr LONG kCoordinateLimit = 32767;

bool withinLimits(LONG value)
{
    return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}

// A stored rectangle is used only when it has a size and some of it lies on
// the screen; anything else would give a window that cannot be seen or
// reached.
bool usableRectangle(const RECTL& r, LONG screenCx, LONG screenCy)
{
    if (!withinLimits(r.xLeft) || !withinLimits(r.xRight) || !withinLimits(r.yBottom) ||
        !withinLimits(r.yTop))
        return false;
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom)
        return false;
    if (r.xRight - r.xLeft > kCoordinateLimit || r.yTop - r.yBottom > kCoordinateLimit)
        return false;
    return r.xRight > 0 && r.xLeft < screenCx && r.yTop > 0 && r.yBottom < screenCy;
}

void placeByDefault()
{
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const bool stored = windowRect.xLeft != 0 || windowRect.xRight != 0;
    if (stored && usableRectangle(windowRect, cx, cy))
        return;
    windowRect.xLeft = static_cast<LONG>(cx * 0.1);
    windowRect.xRight = 9 * windowRect.xLeft;
    windowRect.yBottom = static_cast<LONG>(cy * 0.1);
    windowRect.yTop = 9 * windowRect.yBottom;
}
}  // namespace

void ReadSettings()
{
    setDefaults();
    for (const ProfileKey& k : kReadOrder)
        readKey(k);
    placeByDefault();
}

BOOL SaveSettings()
{
    SWP swp{};
    WinQueryWindowPos(mainFrame, &swp);
    if (!(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE))) {
        const LONG rect[4] = {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
        PCSZ keys[4] = {"Rcl.xLeft", "Rcl.yBottom", "Rcl.xRight", "Rcl.yTop"};
        for (int i = 0; i < 4; ++i)
            PrfWriteProfileData(HINI_USERPROFILE, appName, keys[i], &rect[i], sizeof(LONG));
    }
    for (const ProfileKey& k : kViewSettings)
        PrfWriteProfileData(HINI_USERPROFILE, appName, k.key, k.setting, k.size);
    return TRUE;
}
