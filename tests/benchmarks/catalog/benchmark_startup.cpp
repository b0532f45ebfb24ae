/*
 * Brings up the message queue, the shared program state and a visible details container without
 * the program's own main window, so that catalogue code can run on them.
 */
#include "tests/benchmarks/catalog/benchmark_startup.h"

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

void StartCatalogueProgram()
{
    // Comes first because the loads below pass NULLHANDLE, meaning the program's own resources.
    PmBindExecutableResources(&BrinekegResources());
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinLoadString(hab, NULLHANDLE, STR_APPNAME, kAppNameSize, appName);
    WinLoadString(hab, NULLHANDLE, STR_FILEVERSION, kFileVersionSize, fileVersion);
    WinLoadString(hab, NULLHANDLE, STR_FILESIGNATURE, kFileSignatureSize, fileSignature);
    // Keywords count from 1 while their string ids start at STR_KEY_FIRST, hence the minus one.
    for (int n = 1; n <= kFileKeywordCount; ++n) {
        WinLoadString(hab, NULLHANDLE, STR_KEY_FIRST + n - 1, kFileKeywordSize, fileKeywords[n]);
    }
    FillFixedDefinitionTables(hab);
    LoadMessageCatalogue(hab);
    sortOrder = 'A';
    windowRect = RECTL{0, 0, 1000, 700};
    detailsView = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_READONLY, 0, 0, 800,
                                  600, 0, HWND_TOP, ID_DETAILSVIEW, nullptr, nullptr);
    SetupDetailsView(detailsView);
}
