/*
 * Sets up the shared state the catalogue's code works on, lets tests read a view back, and answers
 * message boxes for code that waits on them. The constructor fills variables outside the class,
 * such as hab and detailsView, with later steps using earlier ones, so only one environment can be
 * alive at a time. RunAnswering runs the given action on the calling thread while a second thread
 * plays the user.
 */
#include "tests/catalog/catalog_environment.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "platform/automation/user.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace catalog_testing {

namespace {

void LoadString(USHORT id, char* buffer, LONG size)
{
    WinLoadString(hab, NULLHANDLE, id, size, buffer);
}

bool UnansweredBoxUp()
{
    for (const pm::MessageBoxRecord& r : pm::messageBoxLog()) {
        // Answered boxes stay in the log, so a record counts only while its own box is visible and
        // still waiting.
        if (!r.answered && r.box && WinIsWindowVisible(r.box)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CatalogEnvironment::CatalogEnvironment(LONG windowWidth)
{
    // The strings below come from these resources and LoadString reads hab, so both must be set
    // first.
    PmBindExecutableResources(&BrinekegResources());
    hab = thread.hab();
    LoadString(STR_APPNAME, appName, kAppNameSize);
    LoadString(STR_FILEVERSION, fileVersion, kFileVersionSize);
    LoadString(STR_FILESIGNATURE, fileSignature, kFileSignatureSize);
    // Keyword slots count from 1: n = 1 puts STR_KEY_FIRST in fileKeywords[1], and slot 0 is not
    // filled here.
    for (int n = 1; n <= kFileKeywordCount; ++n) {
        LoadString(STR_KEY_FIRST + n - 1, fileKeywords[n], kFileKeywordSize);
    }
    LoadMessageCatalogue(hab);
    Reset();
    appPointer = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, PTR_APP);
    windowRect = RECTL{100, 50, 100 + windowWidth, 650};
    detailsView =
        WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_AUTOPOSITION | CCS_READONLY, 0,
                        0, 640, 400, 0, HWND_TOP, ID_DETAILSVIEW, nullptr, nullptr);
    viewSetUp = SetupDetailsView(detailsView);
}

CatalogEnvironment::~CatalogEnvironment()
{
    ClearView(detailsView);
    WinDestroyWindow(detailsView);
    detailsView = 0;
    WinDestroyPointer(appPointer);
    appPointer = 0;
    Reset();
}

std::vector<CatalogRecord*> RecordsOf(HWND view)
{
    std::vector<CatalogRecord*> records;
    MRESULT r = WinSendMsg(view, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    // 0 marks the end of the records and -1 an error; either ends the walk.
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        records.push_back(AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(r))));
        r = WinSendMsg(view, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    return records;
}

std::vector<std::string> NamesOf(HWND view)
{
    std::vector<std::string> names;
    for (CatalogRecord* record : RecordsOf(view)) {
        names.push_back(record->entry->name.c_str());
    }
    return names;
}

void ClearView(HWND view)
{
    FreeAllRecords(view);
}

void CatalogEnvironment::Reset()
{
    std::memset(&definitionTables, 0, sizeof definitionTables);
    FillFixedDefinitionTables(hab);
    // Only the count goes to 0; records in a view stay until ClearView frees them.
    entryCount = 0;
    catalogDirty = 0;
    sortOrder = 'A';
}

std::vector<pm::MessageBoxRecord> RunAnswering(ULONG answer, const std::function<void()>& action)
{
    using namespace std::chrono_literals;
    pm::clearMessageBoxLog();
    std::atomic<bool> done{false};
    std::thread user([&] {
        automation::User u;
        while (!done) {
            // The wait also ends once done is set, so done is tested again before looking for a
            // box to answer.
            if (u.waitFor([&] { return done || UnansweredBoxUp(); }, 100ms) && !done) {
                // A box with only an OK button refuses MBID_YES, for example, and gets OK so that
                // action can go on.
                if (!u.answerMessageBox(answer)) {
                    u.answerMessageBox(MBID_OK);
                }
            }
        }
    });
    action();
    done = true;
    user.join();
    return pm::messageBoxLog();
}

std::string Fixture(const std::string& name)
{
    return std::string(BRINEKEG_TEST_DATA) + "/" + name;
}

}  // namespace catalog_testing
