// The help manager's instance: help tables, the help library and its windows.
#pragma once

#include "platform/pm/types.h"

struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;  // set by WinCreateHelpInstance: 0 or an error
    PCSZ pszTutorialName;
    ULONG phtHelpTable;  // 0xFFFF0000 | resource id of the help table
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PCSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PCSZ pszHelpLibraryName;
};

constexpr ULONG CMIC_HIDE_PANEL_ID = 0x0000;
constexpr ULONG CMIC_SHOW_PANEL_ID = 0x0001;
constexpr ULONG PMHERR_LOAD_LIBRARY = 0x1001;  // the help library was not found or not readable

constexpr ULONG PmHelpTableFromId(USHORT id)
{
    return 0xFFFF0000u | id;
}

// The library is looked for in the current directory, in the directories of
// the HELP environment variable, then beside the program and in the installed
// data directory (<prefix>/share/brinekeg beside <prefix>/bin).
HWND WinCreateHelpInstance(HAB hab, HELPINIT* init);
BOOL WinDestroyHelpInstance(HWND helpInstance);
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND appWindow);
HWND WinQueryHelpInstance(HWND appWindow);
