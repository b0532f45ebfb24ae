/*
 * Loads and sorts the catalogue on a worker thread, then puts the result in the view on the
 * caller's thread. One static ReadAhead passes between them without a lock, so its results may be
 * looked at only once Joined has returned true. A start must be followed by a take or a finish, as
 * destroying a joinable std::thread ends the program.
 */
#include "catalog/catalog_read_ahead.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/entry_order.h"
#include "catalog/software_entry.h"

namespace {

// The one read ahead of a start-up.
struct ReadAhead {
    std::thread thread;
    std::string path;
    CatalogRead read = CatalogRead::Unreadable;
    std::vector<SoftwareEntry*> entries;
    std::vector<EntrySortKeys> keys;
    BOOL inOrder = FALSE;
};

ReadAhead readAhead;

void ReadAndSort(ReadAhead& ahead)
{
    ahead.read = ReadCatalogFile(ahead.path.c_str(), ahead.entries, &ahead.keys);
    if (ahead.read == CatalogRead::Read && !ahead.entries.empty()) {
        ahead.inOrder = SortEntriesForView(ahead.entries.data(), ahead.keys.data(),
                                           static_cast<ULONG>(ahead.entries.size()));
    }
}

// Waits for the thread; false when none was started.
bool Joined(ReadAhead& ahead)
{
    if (!ahead.thread.joinable()) {
        return false;
    }
    // After the join the thread is no longer joinable, so a second take or finish does nothing.
    ahead.thread.join();
    ahead.keys = {};
    return true;
}

}  // namespace

void StartReadingAhead(PCSZ path)
{
    // Assigning over a thread still joinable would call std::terminate.
    FinishReadingAhead();
    readAhead.path = path;
    readAhead.read = CatalogRead::Unreadable;
    readAhead.inOrder = FALSE;
    try {
        readAhead.thread = std::thread(ReadAndSort, std::ref(readAhead));
    } catch (const std::system_error&) {
        // No thread to spare: LoadCatalog reads the file when the view is ready.
    }
}

BOOL TakeReadAhead(HWND view)
{
    if (!Joined(readAhead)) {
        return FALSE;
    }
    if (readAhead.read != CatalogRead::Read) {
        FreeCatalogEntries(readAhead.entries);
        return FALSE;
    }
    catalogDirty = 0;
    return PutEntriesInView(readAhead.path.c_str(), view, readAhead.entries, readAhead.inOrder);
}

void FinishReadingAhead()
{
    if (Joined(readAhead)) {
        FreeCatalogEntries(readAhead.entries);
        // The read had set it to count the entries just freed.
        entryCount = 0;
    }
}
