// Running part of a test as a user whom file permissions bind. Tests run as
// root in CI, and root reads and writes whatever the mode bits say, so the
// part runs in a child process that has given root up for "nobody".
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace testing_support {

struct OtherUser {
    uid_t uid;
    gid_t gid;
};

// "nobody" (65534 where there is no such entry) when the test runs as root;
// the test's own user otherwise.
OtherUser otherUser();

// Whether files can be given to a user other than the one running `work`
// (only root can chown): "another user's file" needs it.
bool canMakeAnotherUsersFile();

struct ChildOutcome {
    int status = -1;     // the child's exit status; -1 when it did not exit normally
    std::string report;  // what the child wrote to its report
};

// Runs `work` in a child process as otherUser() and waits for it. `work`
// returns the exit status and may append to its report, which comes back
// to the parent. The child's standard error is the parent's.
ChildOutcome runAsOtherUser(const std::function<int(std::string& report)>& work);

// Gives path (and, with `tree`, everything below it) to otherUser().
void giveToOtherUser(const std::string& path, bool tree = false);

}  // namespace testing_support
