// The scalar types and handles that the window services (pm) and the
// control-program services (dos) both use.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = ULONG;
using PSZ = char*;
using PCSZ = const char*;
using PVOID = void*;
using APIRET = ULONG;

#ifndef TRUE
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#endif

// Handles are small integers; 0 is never a valid handle.
using LHANDLE = ULONG;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HMODULE = LHANDLE;
using HPOINTER = LHANDLE;
using HBITMAP = LHANDLE;
using HPS = LHANDLE;
using HINI = LHANDLE;
using HEV = LHANDLE;
using HFILE = LHANDLE;
using TID = ULONG;
constexpr LHANDLE NULLHANDLE = 0;
