// Everything the program loads before its first window.
#include <cstring>

#include "app/main_window.h"
#include "app/startup.h"
#include "catalog/definition_tables.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
// One string resource and the buffer it goes to; size is the limit handed to WinLoadString, so it
// must not exceed what buffer can hold.
struct StringSlot {
    USHORT id;
    char* buffer;
    LONG size;
};

bool loadStrings()
{
    const StringSlot strings[] = {
        {STR_APPNAME, appName, kAppNameSize},
        {STR_FILEVERSION, fileVersion, kFileVersionSize},
        {STR_FILESIGNATURE, fileSignature, kFileSignatureSize},
        {STR_DATAFILE, dataFilePath, kDataFilePathSize},
    };
    // WinLoadString returns the length it copied, so an empty string counts as a failure just as a
    // missing one does.
    for (const StringSlot& s : strings)
        if (WinLoadString(hab, NULLHANDLE, s.id, s.size, s.buffer) == 0)
            return false;
    return true;
}

bool loadFileKeywords()
{
    // Slots count from 1 to match the KEYWORD_ numbers while the ids start at STR_KEY_FIRST: n = 1
    // loads id STR_KEY_FIRST into fileKeywords[1].
    for (int n = 1; n <= kFileKeywordCount; ++n)
        if (WinLoadString(hab, NULLHANDLE, STR_KEY_FIRST + n - 1, kFileKeywordSize, fileKeywords[n]) == 0)
            return false;
    return true;
}
}  // namespace

BOOL LoadCatalogueStrings()
{
    if (!loadStrings())
        return FALSE;
    if (!FillFixedDefinitionTables(hab))
        return FALSE;
    return loadFileKeywords() ? TRUE : FALSE;
}

BOOL LoadStartupResources()
{
    DosDevConfig(&floppyCount, DEVINFO_FLOPPY);  // its result is not needed
    if (!LoadCatalogueStrings())
        return FALSE;
    if (!LoadMessageCatalogue(hab))
        return FALSE;
    ReadSettings();
    appPointer = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, PTR_APP);
    if (!appPointer)
        return FALSE;
    // The window class is registered under appName, so LoadCatalogueStrings must have filled that
    // buffer first.
    if (!WinRegisterClass(hab, appName, MainWindowProc, CS_SIZEREDRAW | CS_MOVENOTIFY | CS_CLIPCHILDREN, 0))
        return FALSE;
    // FALSE creates the semaphore reset, so a wait on stopEvent blocks until it is posted.
    if (DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE) != 0)
        return FALSE;
    return TRUE;
}
