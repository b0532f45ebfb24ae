// The blank-disk stock dialog as its user works it: counts kept per disk type
// while moving between them, OK and Cancel, the spin button's limits, and
// counts from the data file that lie beyond them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalog/catalog_state.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {
// Reads a stored data file byte for byte; binary mode keeps its CR LF line ends. A file that
// cannot be opened gives an empty string.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(BRINEKEG_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The counts belong to the disk types by position: Floppy has 10 and Zip has 4.
const std::string kTwoTypes =
    catalogue({{diskTypeLine("Floppy", "AB"), diskTypeLine("Zip", "@@")}, {"Admiral"}, {"Game"}, "10,4"}, {});

// The tests share one course: write a data file, work the dialog inside run(), then look at
// catalogDirty and the file on disk. openBlanks() opens the dialog through its menu command, and
// count() reads what the spin button shows.
class BlankStock : public CatalogueSession {
protected:
    HWND openBlanks(User& user, HWND frame) { return openDialog(user, frame, IDM_BLANKS, DLG_BLANKS); }
    static LONG count(HWND dialog) { return spinValueOf(dialog, BLANKS_COUNT); }
};
}  // namespace

TEST_F(BlankStock, TheEditedCountShowsAgainAndCancelChangesNothing)
{
    home.write("PIRATE.DAT", kTwoTypes);
    std::vector<std::string> items;
    // Neither -1 is an expected value. An ASSERT inside the lambda leaves only the lambda, so the
    // checks after run() still take place and fail on anything not filled in.
    SHORT selected = -1;
    LONG atOpening = -1, secondShows = -1, firstShowsAgain = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openBlanks(user, frame);
        ASSERT_NE(dialog, 0u);
        items = itemsOf(dialog, BLANKS_LIST);
        selected = selectionOf(dialog, BLANKS_LIST);
        atOpening = count(dialog);
        user.pressKey(VK_TAB);  // from the list to the count
        // Three steps up from 10 give the 13 waited for below.
        for (int i = 0; i < 3; ++i)
            user.pressKey(VK_UP);
        user.waitFor([&] { return count(dialog) == 13; });
        // Back to the list, where the arrow now moves the selection to Zip instead of changing the
        // count.
        user.pressKey(VK_TAB, KC_SHIFT);
        user.pressKey(VK_DOWN);
        user.waitFor([&] { return selectionOf(dialog, BLANKS_LIST) == 1; });
        secondShows = count(dialog);
        user.pressKey(VK_UP);
        user.waitFor([&] { return selectionOf(dialog, BLANKS_LIST) == 0; });
        // The file still says 10, so the 13 seen here must come from the dialog's own working
        // copy.
        firstShowsAgain = count(dialog);
        user.pressKey(VK_ESC);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(items, (std::vector<std::string>{"Floppy", "Zip"}));  // "Unknown" is not among them
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(atOpening, 10);
    EXPECT_EQ(secondShows, 4);
    EXPECT_EQ(firstShowsAgain, 13);
    // Cancel has to drop that working copy: the catalogue is not marked changed, and the file is
    // the same to the last byte.
    EXPECT_EQ(catalogDirty, 0u);
    EXPECT_EQ(home.read("PIRATE.DAT"), kTwoTypes);
}

namespace {
struct OkCase {
    const char* name;
    std::vector<USHORT> keys;  // from the list, before OK
    const char* blanks;
};

// The second case presses OK with the focus still on the count: 10 less two steps is 8, and Zip
// keeps its 4. The third edits both types: Floppy goes up to 11, then VK_BACKTAB returns to the
// list, Zip is chosen and goes down to 3.
const OkCase kOkCases[] = {
    {"WithoutAChangeStillMarksTheCatalogueChanged", {}, "10,4"},
    {"StoresTheCountOnDisplayWithoutLeavingIt", {VK_TAB, VK_DOWN, VK_DOWN}, "8,4"},
    {"StoresEveryTypeEdited", {VK_TAB, VK_UP, VK_BACKTAB, VK_DOWN, VK_TAB, VK_DOWN}, "11,3"},
};

class BlankStockOk : public BlankStock, public ::testing::WithParamInterface<OkCase> { };
}  // namespace

TEST_P(BlankStockOk, WritesTheWorkingCopyBack)
{
    const OkCase& c = GetParam();
    home.write("PIRATE.DAT", kTwoTypes);
    run([&](User& user, HWND frame) {
        HWND dialog = openBlanks(user, frame);
        ASSERT_NE(dialog, 0u);
        for (USHORT key : c.keys)
            user.pressKey(key);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    // Holds for the case without keys too: OK marks the catalogue changed even when no count
    // differs.
    EXPECT_EQ(catalogDirty, 1u);
    const std::string saved = home.read("PIRATE.DAT");
    // The search takes in the key and the line end, so a longer list or a count with more digits
    // cannot match by its beginning.
    EXPECT_NE(saved.find(std::string("%BLANKS=") + c.blanks + "\r\n"), std::string::npos) << saved;
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, BlankStockOk, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct LimitCase {
    const char* name;
    const char* stored;
    USHORT key;
    LONG limit;
};

// Each stored count lies two steps from its limit: 997 + 2 = 999 and 2 - 2 = 0. The test's first
// two key presses therefore just reach it.
const LimitCase kLimits[] = {
    {"NoFurtherUpThan999", "997", VK_UP, 999},
    {"NoFurtherDownThan0", "2", VK_DOWN, 0},
};

class BlankStockLimits : public BlankStock, public ::testing::WithParamInterface<LimitCase> { };
}  // namespace

TEST_P(BlankStockLimits, StopTheSpin)
{
    const LimitCase& c = GetParam();
    home.write("PIRATE.DAT",
               catalogue({{diskTypeLine("Floppy", "AB")}, {"Admiral"}, {"Game"}, c.stored}, {}));
    LONG reached = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openBlanks(user, frame);
        ASSERT_NE(dialog, 0u);
        user.pressKey(VK_TAB);
        user.pressKey(c.key);
        user.pressKey(c.key);
        user.waitFor([&] { return count(dialog) == c.limit; });
        reached = count(dialog);
        // Two presses beyond the limit should change nothing, so there is no new value to wait
        // for. The saved file tells: a count that went on or wrapped round would be stored by OK.
        user.pressKey(c.key);
        user.pressKey(c.key);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(reached, c.limit);
    EXPECT_NE(home.read("PIRATE.DAT").find("%BLANKS=" + std::to_string(c.limit) + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Limits, BlankStockLimits, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// The data file holds -5, 1500 and 7: the first two lie beyond what the spin
// button can show.
struct BeyondCase {
    const char* name;
    std::vector<USHORT> keys;  // from the list, before OK
    const char* blanks;
};

// The spin button shows -5 as 0 and 1500 as 999, and spinning starts from what is shown: up from 0
// gives 1, down from 999 gives 998. In the last case the count is back at 0, yet 0 is stored and
// not -5, because the user has touched it. The 7 stays in every case.
const BeyondCase kBeyond[] = {
    {"OkKeepsThem", {}, "-5,1500,7"},
    {"MovingAcrossThemKeepsThem", {VK_DOWN, VK_DOWN, VK_UP, VK_UP}, "-5,1500,7"},
    {"SpinningTheFirstStoresItsNewCount", {VK_TAB, VK_UP}, "1,1500,7"},
    {"SpinningTheSecondStoresItsNewCount", {VK_DOWN, VK_TAB, VK_DOWN}, "-5,998,7"},
    {"SpinningTheFirstAwayAndBackStoresTheShownCount", {VK_TAB, VK_UP, VK_DOWN}, "0,1500,7"},
};

class BlankStockBeyondTheLimits : public BlankStock, public ::testing::WithParamInterface<BeyondCase> { };
}  // namespace

TEST_P(BlankStockBeyondTheLimits, StayUnlessTheUserSpinsThem)
{
    const BeyondCase& c = GetParam();
    home.write("PIRATE.DAT", fixture("blanks_out_of_range.dat"));
    // Outside the spin button's range of 0 to 999, so a dialog that did not open cannot pass for
    // one showing 0.
    LONG shownFirst = 1234;
    run([&](User& user, HWND frame) {
        HWND dialog = openBlanks(user, frame);
        ASSERT_NE(dialog, 0u);
        shownFirst = count(dialog);
        for (USHORT key : c.keys)
            user.pressKey(key);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(shownFirst, 0);  // -5 shows as the lower limit
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find(std::string("%BLANKS=") + c.blanks + "\r\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Keys, BlankStockBeyondTheLimits, ::testing::ValuesIn(kBeyond),
                         [](const auto& info) { return std::string(info.param.name); });
