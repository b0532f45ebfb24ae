// The copy progress dialog run for real on the test's main thread, with test
// drives (or image drives) for A: and B:, while a user acts on it from a
// second thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/software_entry.h"
#include "duplicate/workers/copy_job.h"
#include "platform/automation/user.h"
#include "tests/support/drives/test_drive.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace copy_dialog_testing {

using automation::User;

// The prompts and status texts as the balloon shows them with source drive A
// and target drive B.
inline const std::string kInsertOriginal = "Insert original disk into drive A:";
inline const std::string kInsertBlank = "Insert a blank formatted diskette into drive B:";

BIOSPARAMETERBLOCK MediumOf(const char* format);
std::vector<BYTE> Pattern(std::size_t bytes, BYTE seed = 0);
// The copy log's lines, each split into its tab-separated fields.
std::vector<std::vector<std::string>> LogLines(const std::string& text);

// What the dialog shows, read as the user sees it.
struct Look {
    std::string action;  // the action button's text
    bool actionEnabled;
    bool cancelEnabled;
    std::string balloon;
    std::string copy;  // the copy field
    std::string disk;  // the disk field
};
Look LookAt(HWND dialog);
// The same once the dialog has finished the message it is handling (it
// changes its fields one after the other).
Look SettledLook(HWND dialog);
std::ostream& operator<<(std::ostream& out, const Look& look);

class CopyDialog : public ::testing::Test {
protected:
    CopyDialog();
    ~CopyDialog() override;

    // Runs dialog 1600 for `job` here while `steps` act on it; returns its result.
    ULONG runDialog(const std::function<void(User&, HWND dialog)>& steps);

    // The user's side.
    // Waits until the action button is enabled with this text and returns what is shown.
    static Look waitForPrompt(User& user, HWND dialog, const std::string& action);
    // Presses the action button and waits for the next prompt with `next` on it.
    static Look step(User& user, HWND dialog, const std::string& next);
    // OK in the last prompt, and the dialog gone.
    static void endWithOk(User& user, HWND dialog);
    // Cancel while a worker runs: the confirmation, or 0.
    static HWND askToAbandon(User& user, HWND dialog);

    void useEntry(LONG disks, USHORT copies);

    testing_support::Watchdog watchdog{std::chrono::seconds(90), "copy dialog test"};
    testing_support::PmThread pm;
    SoftwareEntry entry{};
    CopyJob job{};
    std::shared_ptr<dos::drives::TestDrive> source;
    std::shared_ptr<dos::drives::TestDrive> target;
};

}  // namespace copy_dialog_testing
