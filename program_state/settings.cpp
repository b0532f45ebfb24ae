#include "program_state/settings.h"

#include <cstring>

#include "program_state/shell_state.h"
#include "platform/pm/pm.h"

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
    {"Rcl.xLeft", &windowRect.xLeft, sizeof(LONG)},
    {"Rcl.yBottom", &windowRect.yBottom, sizeof(LONG)},
    {"Rcl.xRight", &windowRect.xRight, sizeof(LONG)},
    {"Rcl.yTop", &windowRect.yTop, sizeof(LONG)},
    {"Font", fontNameSize, kFontNameSizeBytes},
    {"Sort", &sortOrder, 1},
    {"ColorFore", &colorFore, sizeof(LONG)},
    {"ColorBack", &colorBack, sizeof(LONG)},
    {"DescOn", &descriptionOn, sizeof(ULONG)},
};

// In the order they are written after the rectangle.
const ProfileKey kViewSettings[] = {
    {"Font", fontNameSize, kFontNameSizeBytes},
    {"ColorFore", &colorFore, sizeof(LONG)},
    {"ColorBack", &colorBack, sizeof(LONG)},
    {"Sort", &sortOrder, 1},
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

void placeByDefault()
{
    if (windowRect.xLeft != 0 || windowRect.xRight != 0)
        return;
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    windowRect.xLeft = static_cast<LONG>(cx * 0.1);
    windowRect.xRight = 9 * windowRect.xLeft;
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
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
