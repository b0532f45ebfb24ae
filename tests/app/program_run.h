// Runs the whole program on the test's main thread, as the desktop would,
// while a user acts on it from a second thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/user.h"

namespace testing_support {

// Returns the program's exit status. `user` runs on its own thread and must
// make the program end (closing its window, answering its boxes).
int runProgram(const std::vector<std::string>& arguments,
               const std::function<void(automation::User&)>& user);

}  // namespace testing_support
