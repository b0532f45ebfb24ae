// Running the program on a catalogue of the test's own, with a given number
// of configured drives, and looking into its dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/catalog_record.h"
#include "platform/automation/user.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace testing_support {

// The definition sections of a data file; entries follow as entryLines.
struct Definitions {
    std::vector<std::string> diskTypes;  // name and drive letters, e.g. diskTypeLine("Floppy", "AB")
    std::vector<std::string> piracyClasses;
    std::vector<std::string> softwareTypes;
    std::string blanks;  // the BLANKS value, e.g. "10,4"
};

std::string diskTypeLine(const std::string& name, const std::string& drives);
std::string catalogue(const Definitions& d, const std::vector<std::string>& entries);

class CatalogueSession : public ::testing::Test {
protected:
    Watchdog watchdog{std::chrono::seconds(90), "program run"};
    ScratchHome home;

    void SetUp() override;
    void TearDown() override;

    // Image drives A:, B: ... as many as `count`, from the user's configuration.
    void configureDrives(int count);
    // The program finds a help library in `directory`, so it does not start
    // with message 13.
    void useHelpLibrary(const char* directory);
    // Runs the program on PIRATE.DAT as the scratch home holds it; `steps`
    // get the main window, and Alt+X ends the run after them.
    int run(const std::function<void(automation::User&, HWND)>& steps);
    // Chooses the menu item and waits for its dialog to have the focus.
    static HWND openDialog(automation::User& user, HWND frame, USHORT menuItem, USHORT dialogId);
    // Presses Alt with the letter, for the button that has it as its mnemonic.
    static void pressMnemonic(automation::User& user, char letter);
    static bool closed(automation::User& user, HWND dialog);

private:
    bool helpLibrary_ = false;
};

std::vector<std::string> itemsOf(HWND dialog, USHORT list);
SHORT selectionOf(HWND dialog, USHORT list);
LONG spinValueOf(HWND dialog, USHORT spin);
LONG spinUpperLimitOf(HWND dialog, USHORT spin);
bool isEnabled(HWND dialog, USHORT id);
bool isChecked(HWND dialog, USHORT id);
// The details view's records in item order.
std::vector<CatalogRecord*> recordsOf(HWND frame);

}  // namespace testing_support
