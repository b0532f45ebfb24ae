// The Help button of each dialog of the Define and Settings menus shows the
// panel of the control that has the focus, from the help library that ships
// with the program.
#include <gtest/gtest.h>

#include "platform/pm/help/help_log.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"

using namespace testing_support;
using automation::User;

namespace {
struct HelpCase {
    const char* name;
    USHORT menuItem, dialog;
    USHORT help;   // the Help button
    USHORT panel;  // of the list, which has the focus at opening
};

const HelpCase kCases[] = {
    {"SoftwareTypes", IDM_SOFTWARETYPES, DLG_SOFTWARE_TYPES, STYPE_HELP, 4403},
    {"PiracyClasses", IDM_PIRACYCLASSES, DLG_PIRACY_CLASSES, PCLASS_HELP, 4503},
    {"DiskTypes", IDM_DISKTYPES, DLG_DISK_TYPES, DTYPE_HELP, 4601},
    {"BlankDisks", IDM_BLANKS, DLG_BLANKS, BLANKS_HELP, 4901},
};

class DialogHelp : public CatalogueSession, public ::testing::WithParamInterface<HelpCase> { };
}  // namespace

TEST_P(DialogHelp, TheHelpButtonShowsTheFocusedControlsPanel)
{
    const HelpCase& c = GetParam();
    useHelpLibrary(BRINEKEG_HELP_DIR);
    home.write("PIRATE.DAT", catalogue({{diskTypeLine("Floppy", "AB")}, {"Admiral"}, {"Game"}, "3"}, {}));
    pm::clearHelpLog();
    std::vector<pm::HelpLogEntry> shown;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, c.menuItem, c.dialog);
        ASSERT_NE(dialog, 0u);
        user.click(WinWindowFromID(dialog, c.help));  // it takes no focus from the pointer
        user.waitFor([] { return !pm::helpLog().empty(); });
        shown = pm::helpLog();
        user.pressButton(dialog, DID_CANCEL);
        ASSERT_TRUE(closed(user, dialog));
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().panel, c.panel);
    EXPECT_TRUE(shown.front().found);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogHelp, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
