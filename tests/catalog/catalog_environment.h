// What the catalogue's code needs from start-up, for tests: a connected
// thread, the program's strings and messages, and a catalogue reset to the
// state start-up leaves before the data file is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "tests/support/pm_thread.h"

namespace catalog_testing {

class CatalogEnvironment {
public:
    // Connects, loads, resets, and makes detailsView a container set up by
    // SetupDetailsView with the saved window `windowWidth` pixels wide.
    explicit CatalogEnvironment(LONG windowWidth = 1000);
    ~CatalogEnvironment();  // frees the view's records and their entries
    CatalogEnvironment(const CatalogEnvironment&) = delete;
    CatalogEnvironment& operator=(const CatalogEnvironment&) = delete;

    // Back to no definitions, no entries, nothing dirty, sort by name.
    static void Reset();

    testing_support::PmThread thread;
    BOOL viewSetUp = FALSE;  // what SetupDetailsView returned
};

// The records of the view in item order.
std::vector<CatalogRecord*> RecordsOf(HWND view);
// Their entries' names in item order.
std::vector<std::string> NamesOf(HWND view);
// Removes every record of the view, freeing records and entries.
void ClearView(HWND view);

// Runs action on this thread while a user on another thread answers every
// message box: with `answer` where the box has that button, else OK. The
// boxes shown, oldest first.
std::vector<pm::MessageBoxRecord> RunAnswering(ULONG answer, const std::function<void()>& action);

// The path of a fixture under tests/data.
std::string Fixture(const std::string& name);

}  // namespace catalog_testing
