// What the catalogue's code needs from start-up, for tests: a connected
// thread, the program's strings and messages, and a catalogue reset to the
// state start-up leaves before the data file is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/message_box_log.h"
#include "tests/support/pm_thread.h"

namespace catalog_testing {

class CatalogEnvironment {
public:
    CatalogEnvironment();  // connects, loads, resets

    // Back to no definitions, no entries, nothing dirty, sort by name.
    static void Reset();

    testing_support::PmThread thread;
};

// Runs action on this thread while a user on another thread answers every
// message box: with `answer` where the box has that button, else OK. The
// boxes shown, oldest first.
std::vector<pm::MessageBoxRecord> RunAnswering(ULONG answer, const std::function<void()>& action);

// The path of a fixture under tests/data.
std::string Fixture(const std::string& name);

}  // namespace catalog_testing
