// What the disk-type editor adds to the name list: the drives offered by the
// configured drive count, a spun drive kept while moving on and lost with
// Cancel, a stored drive the choices cannot show, the empty list and
// Settings > Blanks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalog/catalog_state.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/definitions/editor_ids.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {
// Binary mode keeps the line ends as they are stored. A file that cannot be opened gives an empty
// string, with no failure reported here.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(BRINEKEG_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool blanksDisabled(HWND frame)
{
    return User::menuItemAttributes(frame, IDM_BLANKS, MIA_DISABLED) == MIA_DISABLED;
}

struct DriveCountCase {
    const char* name;
    int drives;
    LONG highestChoice;  // 0 "-", 1 "A", 2 "B"
    // The texts expected from the lowest choice to the highest, each listed once.
    std::vector<std::string> choices;
};

const DriveCountCase kDriveCounts[] = {
    {"NoDrive", 0, 0, {"-"}},
    {"OneDrive", 1, 1, {"-", "A"}},
    {"TwoDrives", 2, 2, {"-", "A", "B"}},
};

// CatalogueSession is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DriveChoices : public CatalogueSession, public ::testing::WithParamInterface<DriveCountCase> { };
}  // namespace

TEST_P(DriveChoices, FollowTheConfiguredDrives)
{
    const DriveCountCase& c = GetParam();
    configureDrives(c.drives);
    home.write("PIRATE.DAT", catalogueFor(kDiskTypeEditor, {"Floppy"}, {}));
    // The start values match no expected result. A failed ASSERT in the lambda leaves only the
    // lambda, and the expectations after run still execute, so values that were not read must fail
    // there.
    LONG sourceUpper = -1, targetUpper = -1;
    std::vector<std::string> shown;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        sourceUpper = spinUpperLimitOf(dialog, DTYPE_SOURCE);
        targetUpper = spinUpperLimitOf(dialog, DTYPE_TARGET);
        // Spun from the bottom up, as far as it goes.
        user.pressKey(VK_TAB);
        // The highest choice is 2 at most, so three steps down reach 0 from wherever the spin
        // button starts.
        for (int i = 0; i < 3; ++i)
            user.pressKey(VK_DOWN);
        HWND source = WinWindowFromID(dialog, DTYPE_SOURCE);
        user.waitFor([&] { return spinValueOf(dialog, DTYPE_SOURCE) == 0; });
        // Four readings cover the three possible choices and one key press beyond the top. A text
        // is added only when it differs from the one before: one drive reads "-", "A", "A", "A"
        // and gives "-", "A". A spin button that wrapped around would add a second "-" and fail
        // the comparison.
        for (int i = 0; i < 4; ++i) {
            const std::string text = User::textOf(source);
            if (shown.empty() || shown.back() != text)
                shown.push_back(text);
            const LONG before = spinValueOf(dialog, DTYPE_SOURCE);
            user.pressKey(VK_UP);
            // A step is awaited only below the top. At the highest choice the value is not
            // expected to rise, so there is nothing to wait for.
            if (before < c.highestChoice)
                user.waitFor([&] { return spinValueOf(dialog, DTYPE_SOURCE) == before + 1; });
        }
        user.pressKey(VK_ESC);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(sourceUpper, c.highestChoice);
    EXPECT_EQ(targetUpper, c.highestChoice);
    EXPECT_EQ(shown, c.choices);
}

INSTANTIATE_TEST_SUITE_P(Counts, DriveChoices, ::testing::ValuesIn(kDriveCounts),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct SpinCase {
    const char* name;
    ULONG finish;            // DID_OK or DID_CANCEL
    const char* floppyLine;  // afterwards; nullptr: the file is unchanged
};

const SpinCase kSpins[] = {
    {"OkStoresTheChoiceMadeBeforeMovingOn", DID_OK, "Floppy         BB"},
    {"CancelLosesIt", DID_CANCEL, nullptr},
};

class SpunDrive : public CatalogueSession, public ::testing::WithParamInterface<SpinCase> { };
}  // namespace

// A drive letter maps to its spin value by its distance from '@': '@' is 0, 'A' is 1, 'B' is 2.
// "Floppy" starts as "AB", its source is spun from 1 to 2, and OK must therefore store "BB".
TEST_P(SpunDrive, IsKeptWhileAnotherDiskTypeIsShown)
{
    const SpinCase& c = GetParam();
    // Kept in a variable because the Cancel case compares the saved file with it byte for byte.
    const std::string file = catalogue(
        {{diskTypeLine("Floppy", "AB"), diskTypeLine("Zip", "@@")}, {"Admiral"}, {"Game"}, "1,2"}, {});
    home.write("PIRATE.DAT", file);
    LONG zipShows = -1, floppyShowsAgain = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        user.pressKey(VK_TAB);  // source drive of "Floppy": "A"
        user.pressKey(VK_UP);
        user.waitFor([&] { return spinValueOf(dialog, DTYPE_SOURCE) == 2; });
        // Back to the list, so that the next key selects "Zip" and does not spin the source down
        // again.
        user.pressKey(VK_TAB, KC_SHIFT);
        user.pressKey(VK_DOWN);  // "Zip"
        // The spin value may be read only once the selection has moved; before that it could still
        // be the 2 of "Floppy" and not the 0 of "Zip".
        user.waitFor([&] { return selectionOf(dialog, DTYPE_LIST) == 1; });
        zipShows = spinValueOf(dialog, DTYPE_SOURCE);
        user.pressKey(VK_UP);
        user.waitFor([&] { return selectionOf(dialog, DTYPE_LIST) == 0; });
        floppyShowsAgain = spinValueOf(dialog, DTYPE_SOURCE);
        user.pressButton(dialog, static_cast<USHORT>(c.finish));
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(zipShows, 0);
    EXPECT_EQ(floppyShowsAgain, 2);
    const std::string saved = home.read("PIRATE.DAT");
    if (c.floppyLine) {
        // The three lines are searched as one block, so the count, the changed line and the
        // untouched "Zip" must follow each other directly.
        EXPECT_NE(saved.find(lines({"%DISKTYPES=2", c.floppyLine, diskTypeLine("Zip", "@@")})),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find("%BLANKS=1,2\r\n"), std::string::npos) << saved;
    } else {
        EXPECT_EQ(saved, file);
        // Cancel must also leave the catalogue unmarked, not merely skip writing the file.
        EXPECT_EQ(catalogDirty, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Finish, SpunDrive, ::testing::ValuesIn(kSpins),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// One drive configured; "Floppy" was stored with B: and B:, "Other" with A: and none.
struct BeyondCase {
    const char* name;
    std::vector<USHORT> keys;  // from the list, with "Floppy" selected, before OK
    // Source letter first, then target letter, as in the data file; other is built the same way.
    const char* floppy;
    const char* other;
};

// What counts is whether a spin button was turned, not what it shows. The source of "Floppy" is
// stored as 'B' but shows 1. Down makes it 0, stored as '@', and the unspun target keeps its 'B':
// "@B". Down and Up return to the same 1 that was shown at opening, yet now 'A' is stored: "AB".
// In the second row the two tabs reach the target of "Other", which goes from 0 to 1, so "A@"
// becomes "AA".
const BeyondCase kBeyond[] = {
    {"OkWithoutSpinningKeepsIt", {}, "BB", "A@"},
    {"SpinningAnotherTypeLeavesIt", {VK_DOWN, VK_TAB, VK_TAB, VK_UP}, "BB", "AA"},
    {"LookingAtItAndMovingOnKeepsIt", {VK_DOWN, VK_UP, VK_DOWN}, "BB", "A@"},
    {"SpinningItsSourceStoresTheChoiceAndKeepsTheTarget", {VK_TAB, VK_DOWN}, "@B", "A@"},
    {"SpinningItsSourceAwayAndBackStoresTheShownChoice", {VK_TAB, VK_DOWN, VK_UP}, "AB", "A@"},
};

class DriveBeyondTheChoices : public CatalogueSession, public ::testing::WithParamInterface<BeyondCase> { };
}  // namespace

TEST_P(DriveBeyondTheChoices, SurvivesUnlessTheUserSpinsIt)
{
    const BeyondCase& c = GetParam();
    // With one drive the highest choice is 1, which puts a stored 'B', value 2, out of reach of
    // the spin buttons.
    configureDrives(1);
    home.write("PIRATE.DAT", fixture("drive_beyond_choices.dat"));
    LONG shownSource = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        // Read before the keys of the case, which may move the selection or spin this very field.
        shownSource = spinValueOf(dialog, DTYPE_SOURCE);
        for (USHORT key : c.keys)
            user.pressKey(key);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(shownSource, 1);  // "A", the nearest choice
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(
        saved.find(lines({"%DISKTYPES=2", diskTypeLine("Floppy", c.floppy), diskTypeLine("Other", c.other)})),
        std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(Keys, DriveBeyondTheChoices, ::testing::ValuesIn(kBeyond),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueSession, BlanksFollowsWhetherADiskTypeIsDefined)
{
    home.write("PIRATE.DAT", catalogue({{}, {"Admiral"}, {"Game"}, ""}, {}));
    // Each flag starts as the opposite of what is expected below, so a run that ends early cannot
    // pass.
    bool atStart = false, afterDefining = true, afterDeletingIt = false;
    bool spinsAfterDeleting = true;
    run([&](User& user, HWND frame) {
        atStart = blanksDisabled(frame);
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'a');
        // The name field has to be enabled before typing starts, or the text would not reach it.
        user.waitFor([&] { return isEnabled(dialog, DTYPE_NAME); });
        user.typeText("Floppy");
        user.pressKey(VK_ENTER);
        user.waitFor([&] { return itemsOf(dialog, DTYPE_LIST).size() == 1; });
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
        // Turned around to match the flag's meaning: if the item is not enabled in time, the
        // result is true, still disabled, and the expectation fails.
        afterDefining = user.waitFor([&] { return !blanksDisabled(frame); }) ? false : true;

        dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return itemsOf(dialog, DTYPE_LIST).empty(); });
        // One spin button left enabled is enough to make this true, so the expectation holds only
        // if both are disabled.
        spinsAfterDeleting = isEnabled(dialog, DTYPE_SOURCE) || isEnabled(dialog, DTYPE_TARGET);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
        afterDeletingIt = user.waitFor([&] { return blanksDisabled(frame); });
    });
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(afterDefining);
    EXPECT_FALSE(spinsAfterDeleting);
    EXPECT_TRUE(afterDeletingIt);
    const std::string saved = home.read("PIRATE.DAT");
    // %CLASSES must follow the zero count at once, which shows that no definition line was left
    // behind.
    EXPECT_NE(saved.find("%DISKTYPES=0\r\n%CLASSES"), std::string::npos) << saved;
}

// Stock figures belong to disk types by position: 1, 2 and 3 go with "Alpha", "Bravo" and
// "Charlie". Deleting the first must leave 2,3; cutting off the last figure instead would leave
// 1,2.
TEST_F(CatalogueSession, DeletingADiskTypeTakesItsStockAndTheOthersKeepTheirOwn)
{
    home.write("PIRATE.DAT", catalogue({{diskTypeLine("Alpha", "AB"), diskTypeLine("Bravo", "BA"),
                                         diskTypeLine("Charlie", "A@")},
                                        {"Admiral"},
                                        {"Game"},
                                        "1,2,3"},
                                       {}));
    LONG bravoSource = -1, bravoTarget = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'd');  // "Alpha", selected at opening
        user.answerMessageBox(MBID_YES);
        // Waits until the deletion has reached the list, so that the spin values read next are
        // those of "Bravo".
        user.waitFor([&] { return itemsOf(dialog, DTYPE_LIST).size() == 2; });
        bravoSource = spinValueOf(dialog, DTYPE_SOURCE);  // "Bravo" is selected now
        bravoTarget = spinValueOf(dialog, DTYPE_TARGET);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    // "BA" is 2 and 1. Had the spin buttons kept the drives of "Alpha", "AB", they would read 1
    // and 2.
    EXPECT_EQ(bravoSource, 2);
    EXPECT_EQ(bravoTarget, 1);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find(lines({"%DISKTYPES=2", diskTypeLine("Bravo", "BA"), diskTypeLine("Charlie", "A@")})),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("%BLANKS=2,3\r\n"), std::string::npos) << saved;
}
