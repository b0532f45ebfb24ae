// Runs the whole program on the test's main thread, as the desktop would,
// while a user acts on it from a second thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/user.h"
#include "platform/pm/dialogs/dialog.h"

namespace testing_support {

// Returns the program's exit status. `user` runs on its own thread and must
// make the program end (closing its window, answering its boxes).
int runProgram(const std::vector<std::string>& arguments, const std::function<void(automation::User&)>& user);

// Answers what a start in a fresh directory asks: message 13 (no help
// library) with OK and message 1 (no data file) with `defaultBooty`; returns
// the main window, or 0.
HWND passStartupQuestions(automation::User& user, ULONG defaultBooty = MBID_NO);

}  // namespace testing_support
