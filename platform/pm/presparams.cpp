// Presentation parameters: stored per window as exact bytes, inherited by
// children that have none of their own, and the font metrics they lead to.
#include "platform/pm/presparams.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/pm/backend.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

using namespace pm;

namespace {
// Keeps parameters in a list on each window and finds them by climbing from window to parent, so a
// child shows its parent's value until it has its own. A set or removal changes the list under the
// window lock, releases it and then walks down the tree to tell the windows affected. Font metrics
// use the same lookup: a presentation space handle leads to a window, and the window to a font
// name for the back end.
PresParam* ownParam(Window& w, ULONG id)
{
    for (PresParam& p : w.presParams)
        if (p.id == id)
            return &p;
    return nullptr;
}

bool isIndexId(ULONG id)
{
    return id == PP_FOREGROUNDCOLORINDEX || id == PP_BACKGROUNDCOLORINDEX ||
           id == PP_HILITEFOREGROUNDCOLORINDEX || id == PP_HILITEBACKGROUNDCOLORINDEX;
}

// Tells the window and every descendant that inherits the value.
void announce(HWND hwnd, ULONG id, bool isOrigin)
{
    std::vector<HWND> children;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w)
            return;
        // A descendant with its own value still shows what it did, so it and all below it are
        // skipped. The origin is exempt, since a set has just given it a value of its own.
        if (!isOrigin && ownParam(*w, id))
            return;
        // Copied because the procedures called below may add or destroy windows; a child gone by
        // its turn fails findWindow and is skipped.
        children = w->children;
    }
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), 0);
    // The procedure may have destroyed the window while handling the message.
    if (haveBackend() && WinIsWindow(0, hwnd))
        backend().windowChanged(hwnd, ChangePresParams);
    for (HWND child : children)
        announce(child, id, false);
}

// Presentation spaces only carry their window here.
std::mutex psMutex;
std::map<HPS, HWND> spaces;
HPS nextSpace = 1;
}  // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w || (size && !value))
            return FALSE;
        std::string bytes(static_cast<const char*>(value), size);
        if (PresParam* p = ownParam(*w, id))
            p->bytes = std::move(bytes);
        else
            w->presParams.push_back(PresParam{id, std::move(bytes)});
    }
    announce(hwnd, id, true);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* idFound, ULONG size, void* value,
                        ULONG options)
{
    WindowLockGuard lock(windowLock());
    for (Window* w = findWindow(hwnd); w && !isDesktop(w->hwnd); w = findWindow(w->parent)) {
        // The nearer window beats the order of the ids: if a child holds only id2 and its parent
        // holds id1, the child's id2 is returned.
        for (ULONG id : {id1, id2}) {
            if (id == 0)
                continue;
            PresParam* p = ownParam(*w, id);
            if (!p)
                continue;
            if (idFound)
                *idFound = id;
            std::string bytes = p->bytes;
            bool wantsRgb =
                (id == id1 && (options & QPF_ID1COLORINDEX)) || (id == id2 && (options & QPF_ID2COLORINDEX));
            // idFound still names the index id, though the bytes become an RGB value.
            if (wantsRgb && isIndexId(id) && bytes.size() == sizeof(LONG)) {
                LONG index;
                ULONG rgb = 0;
                std::memcpy(&index, bytes.data(), sizeof index);
                PmColorIndexToRgb(index, &rgb);
                bytes.assign(reinterpret_cast<const char*>(&rgb), sizeof rgb);
            }
            // A short buffer gets a cut value and the count copied: 3 for 4 stored bytes and room
            // for 3. A stored value of no bytes also returns 0, so only idFound sets it apart from
            // a missing one.
            ULONG n = std::min<ULONG>(size, static_cast<ULONG>(bytes.size()));
            if (value && n)
                std::memcpy(value, bytes.data(), n);
            return n;
        }
        if (options & QPF_NOINHERIT)
            break;
    }
    if (idFound)
        *idFound = 0;
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        auto& list = w->presParams;
        auto it = std::remove_if(list.begin(), list.end(), [id](const PresParam& p) { return p.id == id; });
        if (it == list.end())
            return FALSE;
        list.erase(it, list.end());
    }
    // Descendants that shared the removed value now inherit from further up, or have none.
    announce(hwnd, id, true);
    return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
    if (!WinIsWindow(0, hwnd))
        return 0;
    std::lock_guard lock(psMutex);
    HPS hps = nextSpace++;
    spaces[hps] = hwnd;
    return hps;
}

HPS WinGetScreenPS(HWND desktop)
{
    if (desktop != HWND_DESKTOP)
        return 0;
    std::lock_guard lock(psMutex);
    HPS hps = nextSpace++;
    spaces[hps] = HWND_DESKTOP;
    return hps;
}

BOOL WinReleasePS(HPS hps)
{
    std::lock_guard lock(psMutex);
    return spaces.erase(hps) ? TRUE : FALSE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG size, FONTMETRICS* metrics)
{
    HWND hwnd = 0;
    {
        std::lock_guard lock(psMutex);
        auto it = spaces.find(hps);
        if (it == spaces.end())
            return FALSE;
        // Copied out so that psMutex is free before WinQueryPresParam takes the window lock.
        hwnd = it->second;
    }
    if (!metrics || size < static_cast<LONG>(sizeof(FONTMETRICS)) || !haveBackend())
        return FALSE;
    char font[64] = {};
    // At most 63 bytes go into the zeroed array, so the name still ends in a zero when cut.
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0);
    FontInfo info = backend().fontInfo(font);
    *metrics = FONTMETRICS{};
    // The structure was zeroed just above, so copying one byte less than the field keeps a cut
    // name terminated.
    std::strncpy(metrics->szFamilyname, info.family.c_str(), sizeof metrics->szFamilyname - 1);
    std::strncpy(metrics->szFacename, info.face.c_str(), sizeof metrics->szFacename - 1);
    metrics->lEmHeight = info.emHeight;
    metrics->lMaxAscender = info.maxAscender;
    metrics->lMaxDescender = info.maxDescender;
    metrics->lExternalLeading = info.externalLeading;
    metrics->lAveCharWidth = info.averageCharWidth;
    metrics->lMaxCharInc = info.maxCharIncrement;
    metrics->lMaxBaselineExt = info.maxAscender + info.maxDescender;
    // Stored as tenths of a point: 10 becomes 100.
    metrics->sNominalPointSize = static_cast<SHORT>(info.pointSize * 10);
    return TRUE;
}
