// Presentation parameters (fonts, colours) and font metrics.
#pragma once

#include "platform/pm/types.h"

constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
constexpr ULONG PP_FONTNAMESIZE = 15;

// WinQueryPresParam options.
constexpr ULONG QPF_NOINHERIT = 0x0001;
constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
constexpr ULONG QPF_ID2COLORINDEX = 0x0004;
constexpr ULONG QPF_PURERGBCOLOR = 0x0008;

// Colour indices of the default colour table.
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// The fixed RGB value (0xRRGGBB) of a colour index; false when out of range.
bool PmColorIndexToRgb(LONG index, ULONG* rgb);

// Presentation parameters given at creation (WinCreateWindow's last argument).
struct PRESPARAMS_ITEM {
    ULONG id;
    ULONG size;
    const void* value;
};
struct PRESPARAMS {
    ULONG count;
    const PRESPARAMS_ITEM* items;
};

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
// Finds id1 or id2 on the window or, unless QPF_NOINHERIT, on its parents;
// returns the bytes copied and the id found.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* idFound, ULONG size, void* value,
                        ULONG options);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

struct FONTMETRICS {
    char szFamilyname[32];
    char szFacename[32];
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lMaxBaselineExt;
    SHORT sNominalPointSize;
};

HPS WinGetPS(HWND hwnd);
// A presentation space of the whole screen (its fonts are the default ones).
HPS WinGetScreenPS(HWND desktop);
BOOL WinReleasePS(HPS hps);
BOOL GpiQueryFontMetrics(HPS hps, LONG size, FONTMETRICS* metrics);

// The font that a window shows: its own or inherited PP_FONTNAMESIZE, else
// the layer's default font.
inline constexpr PCSZ PM_DEFAULT_FONT = "10.Helv";
