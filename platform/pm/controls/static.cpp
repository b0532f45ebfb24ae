#include "platform/pm/controls/static.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

ULONG staticType(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & SS_TYPEMASK;
}

// "#301" names resource 301; anything else names none (0).
ULONG resourceIdFromText(PCSZ text)
{
    if (!text || text[0] != '#')
        return 0;
    ULONG id = 0;
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text + 1, end, id);
    return error == std::errc() && rest == end ? id : 0;
}

// The size a picture is shown at: an icon, like every pointer, at the
// system's pointer size (drawn to fit it, whatever size it was drawn at); a
// bitmap at its own size. FALSE for a picture whose size cannot be read.
bool shownSize(ULONG type, const ImageResource& picture, LONG* cx, LONG* cy)
{
    if (!pictureSize(picture, cx, cy))
        return false;
    if (type == SS_ICON) {
        *cx = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
        *cy = WinQuerySysValue(HWND_DESKTOP, SV_CYPOINTER);
    }
    return true;
}

// The control takes on the picture's shown size, keeping its lower left corner.
void fitToPicture(Window& w, ULONG type, const ImageResource* picture)
{
    LONG cx = 0;
    LONG cy = 0;
    if (picture && shownSize(type, *picture, &cx, &cy)) {
        w.cx = cx;
        w.cy = cy;
    }
}

MRESULT Static_Create(HWND hwnd, const StaticCreateData* data, const CREATESTRUCT* create)
{
    auto state = std::make_unique<StaticState>();
    const HMODULE module = data ? data->module : NULLHANDLE;
    const ULONG type = create->flStyle & SS_TYPEMASK;
    const ULONG id = resourceIdFromText(create->pszText);
    if (type == SS_ICON && id) {
        state->icon = WinLoadPointer(HWND_DESKTOP, module, id);
        state->ownsIcon = state->icon != 0;
        state->picture = pointerImage(state->icon);
    } else if (type == SS_BITMAP && id) {
        state->picture = findImage(module, id, ImageKind::Bitmap);
    }
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    fitToPicture(*w, type, state->picture);
    w->control = std::move(state);
    return 0;
}

MRESULT Static_SetHandle(HWND hwnd, HPOINTER handle)
{
    if (staticType(hwnd) != SS_ICON)
        return FALSE;  // bitmaps have no handles in this layer; they come from "#<id>"
    HPOINTER release = 0;
    LONG cx = 0;
    LONG cy = 0;
    bool resized = false;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<StaticState>(hwnd);
        if (!state)
            return FALSE;
        if (state->ownsIcon && state->icon != handle)
            release = state->icon;
        state->icon = handle;
        state->ownsIcon = false;
        state->picture = pointerImage(handle);
        resized = state->picture && shownSize(SS_ICON, *state->picture, &cx, &cy);
    }
    if (release)
        WinDestroyPointer(release);
    if (resized)
        WinSetWindowPos(hwnd, 0, 0, 0, cx, cy, SWP_SIZE);
    controlChanged(hwnd, ChangeControl);
    return TRUE;
}

MRESULT Static_QueryHandle(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<StaticState>(hwnd);
    return state ? state->icon : 0;
}

MRESULT Static_Destroy(HWND hwnd)
{
    HPOINTER release = 0;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<StaticState>(hwnd);
        if (state && state->ownsIcon)
            release = state->icon;
        if (state)
            state->ownsIcon = false;
    }
    if (release)
        WinDestroyPointer(release);
    return 0;
}

}  // namespace

bool pictureSize(const ImageResource& picture, LONG* cx, LONG* cy)
{
    // A PNG starts with its signature and the IHDR chunk: width and height as
    // big-endian 32-bit numbers at offsets 16 and 20.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!picture.png || picture.size < 24 || std::memcmp(picture.png, signature, 8) != 0 ||
        std::memcmp(picture.png + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [&](std::size_t at) {
        const unsigned char* p = picture.png + at;
        return static_cast<LONG>((ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) |
                                 ULONG(p[3]));
    };
    *cx = bigEndian(16);
    *cy = bigEndian(20);
    return *cx > 0 && *cy > 0;
}

MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return Static_Create(hwnd, static_cast<const StaticCreateData*>(PVOIDFROMMP(mp1)),
                             static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    case SM_SETHANDLE:
        return Static_SetHandle(hwnd, static_cast<HPOINTER>(LONGFROMMP(mp1)));
    case SM_QUERYHANDLE:
        return Static_QueryHandle(hwnd);
    case WM_DESTROY:
        Static_Destroy(hwnd);
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
