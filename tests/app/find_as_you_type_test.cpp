// Find as you type in the details view, with the user's own keys: letters
// select the first entry whose name starts with them, a pause starts the
// name anew, and the other keys of the view are as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/details_view.h"
#include "platform/pm/clock.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {

// In the order "by Name" shows them.
const std::vector<std::string> kNames = {
    "Admiral's Log",
    "Adventure",
    "Battle Chess",
    "battleship",
    "Sea Chart",
    "Sea Kraken",
    "\x81"
    "ber Pirate",
};

enum class Act {
    Type,         // the characters of `text`, one key each
    Pause,        // `ms` milliseconds pass
    Key,          // the virtual key `key`
    ControlChar,  // Ctrl with the first character of `text`
};

// One row of the table: act() performs it and the test then compares the selection. Fields that
// the chosen Act does not use are left empty or 0.
struct Step {
    const char* what;
    Act act;
    std::string text;
    unsigned ms;
    USHORT key;
    const char* selected;  // the entry selected afterwards
};

// One millisecond over the limit is the shortest whole pause that starts the name anew, since a
// pause of exactly the limit still goes on with it.
const unsigned kLong = pm::kTypeAheadPauseMs + 1;

// The rows form one session, so their order matters: selection and typed text carry over from row
// to row. For example "a" finds Admiral's Log, and "dv" then makes it "adv", which finds
// Adventure. Later "B" and "ATTLES" join to "BATTLES", which passes over Battle Chess, where a
// space follows the E, and finds battleship.
const Step kSteps[] = {
    {"a letter: the first name with it", Act::Type, "a", 0, 0, "Admiral's Log"},
    {"more letters at once narrow it", Act::Type, "dv", 0, 0, "Adventure"},
    {"a pause", Act::Pause, "", kLong, 0, "Adventure"},
    {"after it a capital starts anew, folded as the sort folds", Act::Type, "B", 0, 0, "Battle Chess"},
    {"upper case finds lower case", Act::Type, "ATTLES", 0, 0, "battleship"},
    {"a pause", Act::Pause, "", kLong, 0, "battleship"},
    {"a space inside a name", Act::Type, "sea k", 0, 0, "Sea Kraken"},
    {"a pause", Act::Pause, "", kLong, 0, "Sea Kraken"},
    {"a code page 437 letter", Act::Type, "\x81", 0, 0,
     "\x81"
     "ber Pirate"},
    {"a pause", Act::Pause, "", kLong, 0,
     "\x81"
     "ber Pirate"},
    {"its capital is another letter to the sort: nothing moves", Act::Type, "\x9A", 0, 0,
     "\x81"
     "ber Pirate"},
    {"a pause", Act::Pause, "", kLong, 0,
     "\x81"
     "ber Pirate"},
    {"a letter no name starts with moves nothing", Act::Type, "x", 0, 0,
     "\x81"
     "ber Pirate"},
    {"Home is unchanged", Act::Key, "", 0, VK_HOME, "Admiral's Log"},
    {"and the next letter starts anew without a pause", Act::Type, "s", 0, 0, "Sea Chart"},
    {"End is unchanged", Act::Key, "", 0, VK_END,
     "\x81"
     "ber Pirate"},
    {"a letter after End", Act::Type, "b", 0, 0, "Battle Chess"},
    {"a pause just as long as the limit", Act::Pause, "", pm::kTypeAheadPauseMs, 0, "Battle Chess"},
    {"still goes on with the name", Act::Type, "ATTLES", 0, 0, "battleship"},
    {"Up is unchanged", Act::Key, "", 0, VK_UP, "Battle Chess"},
    {"Ctrl with a letter is no search", Act::ControlChar, "s", 0, 0, "Battle Chess"},
    {"a pause longer than the limit", Act::Pause, "", kLong, 0, "Battle Chess"},
    {"starts anew", Act::Type, "ad", 0, 0, "Admiral's Log"},
};

std::string selectedName()
{
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
        detailsView, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED))));
    // Null and the start marker both mean that there is no selected record, so neither may be read
    // as one.
    if (!record || record == PmCmaPosition(CMA_FIRST))
        return "(none)";
    return AsCatalogRecord(record)->entry->name.c_str();
}

class FindAsYouType : public CatalogueSession {
protected:
    void SetUp() override
    {
        CatalogueSession::SetUp();
        std::vector<std::string> entries;
        // The entries are written in the order of kNames. The comment is built from the name, so
        // the description pane shows which entry it belongs to.
        for (const std::string& name : kNames)
            entries.push_back(entryLines(name, "1.0", "AAAAAA", 1, "", "", "about " + name));
        home.write("PIRATE.DAT", catalogue({}, entries));
        pm::stopClock();  // the time the test takes to look is no pause of the user's
    }
    void TearDown() override
    {
        // The clock is not part of the fixture, so left stopped it would stay so for the tests
        // that follow.
        pm::runClock();
        CatalogueSession::TearDown();
    }

    // Everything typed so far has been handled once a menu command posted
    // after it has answered: Print's message box.
    static void handledSoFar(User& user, HWND frame)
    {
        user.chooseMenuItem(frame, IDM_PRINT);
        ASSERT_NE(user.waitForMessageBox().serial, 0u);
        ASSERT_TRUE(user.answerMessageBox(MBID_OK));
        // The message box took the focus, and the next keys reach the view only after it has the
        // focus back.
        ASSERT_TRUE(user.waitFor([] { return WinQueryFocus(HWND_DESKTOP) == detailsView; }));
    }

    // Just sends the input and does not wait for its effect, so a caller has to follow it with
    // handledSoFar before looking at the selection.
    static void act(User& user, const Step& step)
    {
        switch (step.act) {
        case Act::Type:
            user.typeText(step.text);
            break;
        case Act::Pause:
            user.pause(std::chrono::milliseconds(step.ms));
            break;
        case Act::Key:
            user.pressKey(step.key);
            break;
        case Act::ControlChar:
            // Uses the first character alone, so the row's text must not be empty.
            user.typeCharacter(step.text[0], KC_CTRL);
            break;
        }
    }
};

}  // namespace

TEST_F(FindAsYouType, LettersSelectTheFirstEntryStartingWithThemUntilAPause)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return WinQueryFocus(HWND_DESKTOP) == detailsView; }));
        for (const Step& step : kSteps) {
            // Names the row in a failure message, which would otherwise show just the two entry
            // names.
            SCOPED_TRACE(step.what);
            act(user, step);
            // Must come before the check: in rows where nothing should move, the old selection
            // would pass even if the keys had not been handled yet.
            handledSoFar(user, frame);
            EXPECT_EQ(selectedName(), step.selected);
        }
    });
    EXPECT_EQ(status, 0);
}

TEST_F(FindAsYouType, TheDescriptionPaneFollowsTheEntryFound)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return WinQueryFocus(HWND_DESKTOP) == detailsView; }));
        user.typeText("sea k");
        // The first letters stop at Sea Chart, and the "k" moves on to Sea Kraken. Waiting for
        // that name does the work of handledSoFar here.
        EXPECT_TRUE(user.waitFor([] { return selectedName() == "Sea Kraken"; })) << selectedName();
        // The pane is waited for separately, as its text may change later than the selection.
        EXPECT_TRUE(user.waitFor([] { return User::textOf(descriptionPane) == "about Sea Kraken"; }))
            << User::textOf(descriptionPane);
    });
    EXPECT_EQ(status, 0);
}
