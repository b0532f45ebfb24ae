// Resources: the program's string table, menus, accelerator tables, dialog
// templates, help tables and images, written as C++ data and bound to a
// module handle. NULLHANDLE names the executable's own resources.
#pragma once

#include <cstddef>
#include <span>

#include "platform/pm/types.h"

// Menu item styles and accelerator flags.
constexpr ULONG MIS_TEXT = 0x0001;
constexpr ULONG MIS_SEPARATOR = 0x0004;
constexpr ULONG MIS_SUBMENU = 0x0010;
constexpr ULONG MIS_SYSCOMMAND = 0x0040;
constexpr ULONG MIS_HELP = 0x0080;

constexpr USHORT AF_CHAR = 0x0001;
constexpr USHORT AF_VIRTUALKEY = 0x0002;
constexpr USHORT AF_SHIFT = 0x0008;
constexpr USHORT AF_CONTROL = 0x0010;
constexpr USHORT AF_ALT = 0x0020;
constexpr USHORT AF_SYSCOMMAND = 0x0100;
constexpr USHORT AF_HELP = 0x0200;

struct StringResource {
    ULONG id;
    const char* text;  // code page 437 bytes
};

struct MenuItemResource {
    USHORT id;
    const char* text;   // "~" marks the mnemonic, "\t" starts the accelerator text
    ULONG style;        // MIS_*
    USHORT attributes;  // MIA_* at load time
    std::span<const MenuItemResource> submenu;
};

struct MenuResource {
    ULONG id;
    std::span<const MenuItemResource> items;
};

struct AccelResource {
    USHORT flags;  // AF_*
    USHORT key;    // character code or VK_*
    USHORT command;
};

struct AccelTableResource {
    ULONG id;
    std::span<const AccelResource> entries;
};

// A presentation parameter in a dialog template: a font ("24.Tms Rmn"), or a
// colour as RGB (0xRRGGBB) or as a colour index.
struct PresParamResource {
    ULONG id;          // PP_*
    const char* font;  // for PP_FONTNAMESIZE, else nullptr
    LONG value;        // RGB or colour index for the colour ids
};

struct DialogItemResource {
    PCSZ className;    // WC_*
    const char* text;  // for SS_ICON / SS_BITMAP: "#<resource id>"
    ULONG style;
    SHORT x, y, cx, cy;  // dialog units, origin bottom left of the dialog
    SHORT id;            // -1 for static texts without an id
    std::span<const PresParamResource> presParams = {};
    const void* controlData = nullptr;  // handed to WinCreateWindow (e.g. VSCDATA)
};

struct DialogResource {
    ULONG id;
    const char* title;
    ULONG frameStyle;                           // FS_* and WS_*
    ULONG frameFlags;                           // FCF_TITLEBAR, FCF_SYSMENU ...
    SHORT x, y, cx, cy;                         // dialog units
    std::span<const DialogItemResource> items;  // template order = tab order
    std::span<const PresParamResource> presParams = {};
};

struct HelpSubtableEntry {
    USHORT item;
    USHORT panel;
};

struct HelpSubtableResource {
    ULONG id;
    std::span<const HelpSubtableEntry> entries;
};

struct HelpTableEntry {
    USHORT window;
    USHORT subtable;
    USHORT extendedPanel;
};

struct HelpTableResource {
    ULONG id;
    std::span<const HelpTableEntry> entries;
};

enum class ImageKind {
    Icon,
    Pointer,
    Bitmap
};

struct ImageResource {
    ULONG id;
    ImageKind kind;
    const unsigned char* png;  // the picture as PNG bytes
    std::size_t size;
    SHORT hotX = 0, hotY = 0;  // pointer hot spot, from the bottom left
    const char* name = nullptr;  // what it shows, told to a screen reader
    // The same picture drawn at twice the size, for a screen at twice the
    // pixel density; null where there is none.
    const unsigned char* png2x = nullptr;
    std::size_t size2x = 0;
};

struct ResourceModule {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AccelTableResource> accelTables;
    std::span<const DialogResource> dialogs;
    std::span<const HelpTableResource> helpTables;
    std::span<const HelpSubtableResource> helpSubtables;
    std::span<const ImageResource> images;
};

// Binds the executable's own resources (module NULLHANDLE); the program does
// this once before anything else, as a loader would.
void PmBindExecutableResources(const ResourceModule* module);
// Further modules, for tests: returns a handle to pass where a module is asked.
HMODULE PmRegisterResourceModule(const ResourceModule* module);

// Loading. WinLoadString returns the length copied (0: not found); the buffer
// size counts the terminating NUL.
LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferSize, char* buffer);
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
BOOL WinDestroyPointer(HPOINTER pointer);

// Lookups for the layer itself (nullptr when absent).
namespace pm {
const ResourceModule* resourceModule(HMODULE module);
const StringResource* findString(HMODULE module, ULONG id);
const MenuResource* findMenu(HMODULE module, ULONG id);
const AccelTableResource* findAccelTable(HMODULE module, ULONG id);
const DialogResource* findDialog(HMODULE module, ULONG id);
const HelpTableResource* findHelpTable(HMODULE module, ULONG id);
const HelpSubtableResource* findHelpSubtable(HMODULE module, ULONG id);
const ImageResource* findImage(HMODULE module, ULONG id, ImageKind kind);
const ImageResource* pointerImage(HPOINTER pointer);  // the picture a pointer handle shows
}  // namespace pm
