// LoadCatalog on arbitrary bytes. Message boxes are refused at once (there is
// no drawing back end once the view is set up), so every answer is "not Yes"
// and a run never waits for a user. After each input the catalogue is
// checked: no count above its table, entryCount equal to the view's records.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "platform/pm/backend.h"
#include "platform/pm/message_box_log.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

int inputFile = -1;            // a memory file the input is written to
std::string inputPath;         // its name under /proc/self/fd
DefinitionTables startTables;  // the tables as start-up leaves them

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "load_catalog_fuzzer: %s\n", what);
    std::abort();
}

void LoadStrings()
{
    WinLoadString(hab, NULLHANDLE, STR_APPNAME, kAppNameSize, appName);
    WinLoadString(hab, NULLHANDLE, STR_FILEVERSION, kFileVersionSize, fileVersion);
    WinLoadString(hab, NULLHANDLE, STR_FILESIGNATURE, kFileSignatureSize, fileSignature);
    for (int n = 1; n <= kFileKeywordCount; ++n) {
        WinLoadString(hab, NULLHANDLE, STR_KEY_FIRST + n - 1, kFileKeywordSize, fileKeywords[n]);
    }
    if (!FillFixedDefinitionTables(hab) || !LoadMessageCatalogue(hab)) {
        Broken("cannot load the program's strings");
    }
}

ULONG RecordCount()
{
    ULONG n = 0;
    MRESULT r = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        ++n;
        r = WinSendMsg(detailsView, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    return n;
}

void CheckCatalogue(BOOL loaded)
{
    const DefinitionTables& t = definitionTables;
    if (t.diskTypeCount > MAX_DISKTYPES || t.piracyClassCount > MAX_PIRACYCLASSES ||
        t.softwareTypeCount > MAX_SOFTWARETYPES) {
        Broken("a count above its table's maximum");
    }
    if (RecordCount() != entryCount) {
        Broken("entryCount differs from the view's records");
    }
    if (!loaded && entryCount != 0) {
        Broken("a failed load left entries");
    }
}

void ClearCatalogue()
{
    MRESULT r = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        delete AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(r)))->entry;
        r = WinSendMsg(detailsView, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    WinSendMsg(detailsView, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
    std::memcpy(&definitionTables, &startTables, sizeof startTables);
    entryCount = 0;
    catalogDirty = 0;
    pm::clearMessageBoxLog();
}

// A good file must reach the parser and come back as one entry with no box,
// or the fuzzing would only ever see message 1.
void CheckTheHarness()
{
    static const char good[] =
        "BRINEKEG\r\n%VERSION=1.10\r\n%DISKTYPES=1\r\nFloppy         AB\r\n%BLANKS=3\r\n%NUMENTRYS=1\r\n"
        "%SOFTWARE\r\nKraken                         1.0            BAAAAA2\r\n"
        "INSTALL                        KRAKEN                         \r\nEight arms\r\n";
    if (ftruncate(inputFile, 0) != 0 || pwrite(inputFile, good, sizeof good - 1, 0) != sizeof good - 1) {
        Broken("cannot write the input");
    }
    const BOOL loaded = LoadCatalog(inputPath.c_str());
    if (!loaded || entryCount != 1 || RecordCount() != 1 || !pm::messageBoxLog().empty()) {
        Broken("a good file does not load: the harness does not reach the parser");
    }
    ClearCatalogue();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PmBindExecutableResources(&BrinekegResources());
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (!hab || !hmq) {
        Broken("cannot connect to the window services");
    }
    LoadStrings();
    sortOrder = 'A';
    windowRect = RECTL{0, 0, 800, 600};
    detailsView = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_AUTOPOSITION | CCS_READONLY, 0,
                                  0, 640, 400, 0, HWND_TOP, ID_DETAILSVIEW, nullptr, nullptr);
    if (!detailsView || !SetupDetailsView(detailsView)) {
        Broken("cannot set up the details view");
    }
    std::memcpy(&startTables, &definitionTables, sizeof startTables);
    // Without a back end a message box is refused instead of waiting.
    pm::setBackendForTesting(nullptr);

    inputFile = memfd_create("PIRATE.DAT", 0);
    if (inputFile < 0) {
        Broken("cannot make a memory file");
    }
    inputPath = "/proc/self/fd/" + std::to_string(inputFile);
    CheckTheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(inputFile, 0) != 0 || pwrite(inputFile, data, size, 0) != static_cast<ssize_t>(size)) {
        Broken("cannot write the input");
    }
    const BOOL loaded = LoadCatalog(inputPath.c_str());
    CheckCatalogue(loaded);
    ClearCatalogue();
    return 0;
}
