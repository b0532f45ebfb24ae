// The window services' types: the shared scalars and handles, message
// parameters and results, window procedures, points, rectangles, window
// positions and queued messages.
#pragma once

#include "platform/base/types.h"

// Message parameters and results are pointer-sized and carry either a
// pointer, a 32-bit value or two 16-bit values (first in the low half).
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;

constexpr MPARAM MPVOID = 0;
constexpr MPARAM MPFROMLONG(ULONG l)
{
    return static_cast<MPARAM>(l);
}
constexpr MPARAM MPFROMSHORT(USHORT s)
{
    return static_cast<MPARAM>(s);
}
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi)
{
    return static_cast<MPARAM>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16));
}
constexpr MPARAM MPFROMHWND(HWND h)
{
    return static_cast<MPARAM>(h);
}
inline MPARAM MPFROMP(const void* p)
{
    return reinterpret_cast<MPARAM>(p);
}
constexpr ULONG LONGFROMMP(MPARAM mp)
{
    return static_cast<ULONG>(mp);
}
constexpr USHORT SHORT1FROMMP(MPARAM mp)
{
    return static_cast<USHORT>(mp & 0xFFFFu);
}
constexpr USHORT SHORT2FROMMP(MPARAM mp)
{
    return static_cast<USHORT>((mp >> 16) & 0xFFFFu);
}
constexpr HWND HWNDFROMMP(MPARAM mp)
{
    return static_cast<HWND>(mp);
}
inline void* PVOIDFROMMP(MPARAM mp)
{
    return reinterpret_cast<void*>(mp);
}

constexpr MRESULT MRFROMLONG(ULONG l)
{
    return static_cast<MRESULT>(l);
}
constexpr MRESULT MRFROMSHORT(USHORT s)
{
    return static_cast<MRESULT>(s);
}
constexpr MRESULT MRFROM2SHORT(USHORT lo, USHORT hi)
{
    return MPFROM2SHORT(lo, hi);
}
inline MRESULT MRFROMP(const void* p)
{
    return reinterpret_cast<MRESULT>(p);
}
constexpr ULONG LONGFROMMR(MRESULT mr)
{
    return static_cast<ULONG>(mr);
}
constexpr USHORT SHORT1FROMMR(MRESULT mr)
{
    return static_cast<USHORT>(mr & 0xFFFFu);
}
constexpr USHORT SHORT2FROMMR(MRESULT mr)
{
    return static_cast<USHORT>((mr >> 16) & 0xFFFFu);
}
inline void* PVOIDFROMMR(MRESULT mr)
{
    return reinterpret_cast<void*>(mr);
}

// A fixed-point number: 16 bits of integer, 16 of fraction (a point size).
using FIXED = LONG;
constexpr FIXED MAKEFIXED(SHORT integer, USHORT fraction)
{
    return static_cast<FIXED>(static_cast<ULONG>(static_cast<USHORT>(integer)) << 16 | fraction);
}
constexpr SHORT FIXEDINT(FIXED f)
{
    return static_cast<SHORT>(f >> 16);
}
constexpr USHORT FIXEDFRAC(FIXED f)
{
    return static_cast<USHORT>(f & 0xFFFF);
}

// A window procedure.
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

struct POINTL {
    LONG x;
    LONG y;
};

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};

// Window position and state, as WinQueryWindowPos reports it.
struct SWP {
    ULONG fl;  // SWP_* flags: the state (minimised, maximised, shown ...)
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

// One queued message.
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
};
