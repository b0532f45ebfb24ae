// LoadCatalog on arbitrary bytes. Message boxes are refused at once (there is
// no drawing back end once the view is set up), so every answer is "not Yes"
// and a run never waits for a user. After each input the catalogue is
// checked: no count above its table, entryCount equal to the view's records;
// and a catalogue that loaded is saved and loaded again, which must give the
// same catalogue.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/software_entry.h"
#include "platform/pm/backend.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

int inputFile = -1;       // a memory file the input is written to
std::string inputPath;    // its name under /proc/self/fd
std::string savedFolder;  // where the round trip saves (a memory file system when there is one)
std::string savedPath;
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

// A slot that a file cut short left unfilled holds NUL for its drives, which
// the save writes as no drive: both mean that the disk type has none.
char DriveMeaning(char drive)
{
    return drive >= 'A' && drive <= 'Z' ? drive : NO_DRIVE;
}

// Everything a save writes, as text, in the view's item order.
std::string CatalogueText()
{
    const DefinitionTables& t = definitionTables;
    std::string text;
    auto add = [&text](const char* field, std::size_t size) {
        text.append(field, strnlen(field, size));
        text += '|';
    };
    for (USHORT i = 1; i <= t.diskTypeCount && i <= MAX_DISKTYPES; ++i) {
        add(t.diskTypes[i].name, DISKTYPE_NAME_SIZE);
        text += DriveMeaning(t.diskTypes[i].sourceDrive);
        text += DriveMeaning(t.diskTypes[i].targetDrive);
        text += std::to_string(t.diskTypes[i].blankStock) + '\n';
    }
    for (USHORT i = 1; i <= t.piracyClassCount && i <= MAX_PIRACYCLASSES; ++i) {
        add(t.piracyClasses[i], PIRACYCLASS_NAME_SIZE);
    }
    for (USHORT i = 1; i <= t.softwareTypeCount && i <= MAX_SOFTWARETYPES; ++i) {
        add(t.softwareTypes[i], SOFTWARETYPE_NAME_SIZE);
    }
    text += "\nentries\n";
    MRESULT r = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        const SoftwareEntry& e = *AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(r)))->entry;
        add(e.name, ENTRY_NAME_SIZE);
        add(e.version, ENTRY_VERSION_SIZE);
        add(e.installCommand, ENTRY_COMMAND_SIZE);
        add(e.runCommand, ENTRY_COMMAND_SIZE);
        const char letters[] = {e.diskType, e.piracyClass, e.softwareType,
                                e.nativeOs, e.protection,  e.obsolete};
        text.append(letters, sizeof letters);
        text += '|' + std::to_string(e.diskCount) + '|';
        add(e.comment, ENTRY_COMMENT_SIZE);
        text += '\n';
        r = WinSendMsg(detailsView, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    return text;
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

// Save, clear, load the saved file: the same catalogue, with nothing to say.
void CheckRoundTrip()
{
    const std::string before = CatalogueText();
    if (SaveCatalog(savedPath.c_str(), detailsView) != 0) {
        Broken("a catalogue that loaded cannot be saved");
    }
    ClearCatalogue();
    if (!LoadCatalog(savedPath.c_str())) {
        Broken("a saved catalogue does not load");
    }
    if (!pm::messageBoxLog().empty()) {
        Broken("loading a saved catalogue shows a message");
    }
    CheckCatalogue(TRUE);
    if (CatalogueText() != before) {
        std::fprintf(stderr, "before:\n%s\nafter:\n%s\n", before.c_str(), CatalogueText().c_str());
        Broken("load, save and load give another catalogue");
    }
}

void MakeSavedFolder()
{
    std::string pattern =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/brinekeg-round-trip-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        Broken("cannot make a folder for the round trip");
    }
    savedFolder = pattern;
    savedPath = savedFolder + "/PIRATE.DAT";
    std::atexit([] {
        unlink(savedPath.c_str());
        rmdir(savedFolder.c_str());
    });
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
    CheckRoundTrip();
    if (CatalogueText().find("Kraken|1.0|INSTALL|KRAKEN|") == std::string::npos) {
        Broken("the round trip does not see the entry");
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
    detailsView =
        WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_AUTOPOSITION | CCS_READONLY, 0,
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
    MakeSavedFolder();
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
    if (loaded) {
        CheckRoundTrip();
    }
    ClearCatalogue();
    return 0;
}
