// Display > Filter... and the column titles, with the user's own keys and
// clicks: typing narrows the view and the title counts, Delete acts on the
// entry shown, Escape shows all again, and the saved file holds every entry
// as it was but the deleted one; a click on a title sorts as the sort dialog
// does and is kept in the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {

// Runs the program on a catalogue of six known entries and checks the filter line, the window
// title, the column titles and the file left behind. The samples are turned into file text by
// sampleFile, which SetUp writes as PIRATE.DAT and which the tests call again, with an entry
// dropped where one was deleted, to build the text they expect afterwards. During a run the
// helpers read the program's own windows and records: shownNames gives what passes the filter,
// allNames the whole catalogue. Keys go to the window with the focus, so the tests wait for the
// focus before they type.
struct Sample {
    const char* name;
    // One letter for each property, in that order: Battle Chess has D in second place, so its
    // piracy class is Cabin Boy, a text the filter can find although it is not in the name.
    const char* letters;  // disk type, piracy class, software type, OS, protection, obsolete
    const char* comment;
};

// In name order, as the file is saved; piracy classes B Admiral, C Captain, D Cabin Boy.
const Sample kSamples[] = {
    {"Admiral's Log", "BBBBAA", "The captain's own log"},
    {"Battle Chess", "BDBCBA", "Wizards on the board"},
    {"Kraken Quest", "BCBBAA", "Hunt the beast of the deep"},
    {"Kraken Raid", "CBCDCB", "A raid on the harbour"},
    {"Sea Kraken", "BDBBBA", "Tentacles ahoy"},
    {"Treasure Map", "CCCCAA", "X marks the spot"},
};

// Version, disk count and the two command texts are the same for all samples, so entries differ
// just in name, letters and comment.
std::string sampleEntry(const Sample& s)
{
    return entryLines(s.name, "1.0", s.letters, 1, "A:INSTALL", "RUN", s.comment);
}

// Takes pointers so that a test can leave an entry out of the list and get the file expected after
// deleting it. The definitions are fixed, which means a difference between two results comes from
// the entries alone.
std::string sampleFile(const std::vector<const Sample*>& samples)
{
    Definitions d;
    d.diskTypes = {diskTypeLine("Floppy", "AB"), diskTypeLine("Zip", "@@")};
    d.piracyClasses = {"Admiral", "Captain", "Cabin Boy"};
    d.softwareTypes = {"Game", "Utility"};
    d.blanks = "5,3";
    std::vector<std::string> entries;
    for (const Sample* s : samples)
        entries.push_back(sampleEntry(*s));
    return catalogue(d, entries);
}

std::vector<const Sample*> allSamples()
{
    // The pointers lead into kSamples, which lasts as long as the program, so they stay valid when
    // the list is copied or shortened.
    std::vector<const Sample*> all;
    for (const Sample& s : kSamples)
        all.push_back(&s);
    return all;
}

HWND filterField()
{
    return WinWindowFromID(mainClient, ID_FILTERFIELD);
}

bool focusIn(HWND window)
{
    // Without the test for a null window, a missing field would seem to have the focus whenever no
    // window has it.
    return window && WinQueryFocus(HWND_DESKTOP) == window;
}

// The names the view shows, in its order.
std::vector<std::string> shownNames(HWND frame)
{
    std::vector<std::string> names;
    // The container still holds the records the filter hides and marks them with CRA_FILTERED, so
    // they have to be skipped here.
    for (CatalogRecord* r : recordsOf(frame))
        if (!(r->core.flRecordAttr & CRA_FILTERED))
            names.push_back(r->entry->name.c_str());
    return names;
}

// Reads hidden records as well, in the order of the container; comparing it with shownNames tells
// a hidden entry from a deleted one.
std::vector<std::string> allNames(HWND frame)
{
    std::vector<std::string> names;
    for (CatalogRecord* r : recordsOf(frame))
        names.push_back(r->entry->name.c_str());
    return names;
}

SWP placeOf(HWND window)
{
    // Zeroed first, so a failed query does not hand back random numbers.
    SWP swp{};
    WinQueryWindowPos(window, &swp);
    return swp;
}

class Filter : public CatalogueSession {
protected:
    void SetUp() override
    {
        CatalogueSession::SetUp();
        // The file must be there before run() starts the program, which reads its catalogue from
        // it.
        home.write("PIRATE.DAT", sampleFile(allSamples()));
    }

    // A failed ASSERT in here ends this helper but not the test that called it, which goes on with
    // its next key.
    static void openFilter(User& user)
    {
        user.typeCharacter('f', KC_CTRL);
        ASSERT_TRUE(user.waitFor([] { return focusIn(filterField()); }));
    }

    static bool titleIs(const std::string& title) { return User::textOf(mainFrame) == title; }

    static void deleteSelected(User& user)
    {
        user.pressKey(VK_DELETE, KC_CTRL);
        // A record with serial 0 counts as no box. The question must have come up before it can be
        // answered with Yes.
        ASSERT_NE(user.waitForMessageBox().serial, 0u);
        ASSERT_TRUE(user.answerMessageBox(MBID_YES));
    }
};

}  // namespace

TEST_F(Filter, TypingNarrowsTheViewAndDeleteActsOnTheEntryShown)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
        openFilter(user);
        user.typeText("kraken");
        // The title is waited for because the typed keys are handled in their own time. The word
        // is found in any position and case: twice at the start of a name and once in Sea Kraken.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 3 of 6"); })) << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame), (std::vector<std::string>{"Kraken Quest", "Kraken Raid", "Sea Kraken"}));
        EXPECT_EQ(allNames(frame).size(), 6u) << "the catalogue keeps every entry";

        user.pressKey(VK_NEWLINE);
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); })) << "Enter goes to the view";
        // Down has to land on Kraken Quest, the first entry shown, and not on Battle Chess, which
        // follows Admiral's Log in the whole list but is hidden.
        user.pressKey(VK_DOWN);
        deleteSelected(user);
        // The deleted entry was both shown and in the catalogue, so both counts drop by one, from
        // 3 of 6 to 2 of 5.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 2 of 5"); })) << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame), (std::vector<std::string>{"Kraken Raid", "Sea Kraken"}));

        openFilter(user);
        user.pressKey(VK_ESC);
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg") && focusIn(detailsView); }))
            << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame).size(), 5u);
        EXPECT_FALSE(WinQueryWindowULong(filterField(), QWL_STYLE) & WS_VISIBLE) << "the line is hidden";
    });
    EXPECT_EQ(status, 0);
    std::vector<const Sample*> left = allSamples();
    left.erase(left.begin() + 2);  // Kraken Quest
    EXPECT_EQ(home.read("PIRATE.DAT"), sampleFile(left));
}

TEST_F(Filter, ClosingWhileFilteredSavesEveryEntry)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
        openFilter(user);
        user.typeText("sea kr");  // two words: only one entry has both
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 1 of 6"); })) << User::textOf(mainFrame);
        user.pressKey(VK_NEWLINE);
        // Home puts the cursor on the one entry left in view, so the deletion cannot hit a hidden
        // one.
        user.pressKey(VK_HOME);
        deleteSelected(user);
        // The filter stays on although nothing matches any more, and the program is closed in this
        // state.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 0 of 5"); })) << User::textOf(mainFrame);
        EXPECT_TRUE(shownNames(frame).empty());
    });
    EXPECT_EQ(status, 0);
    std::vector<const Sample*> left = allSamples();
    left.erase(left.begin() + 4);  // Sea Kraken
    EXPECT_EQ(home.read("PIRATE.DAT"), sampleFile(left)) << "the hidden entries are saved too";
}

TEST_F(Filter, AnEmptiedLineShowsEverythingAndHides)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
        RECTL client{};
        WinQueryWindowRect(mainClient, &client);
        // The client rectangle starts at 0, so yTop is also its height.
        EXPECT_EQ(placeOf(detailsView).cy, client.yTop) << "hidden, the line takes no room";
        openFilter(user);
        const SWP line = placeOf(filterField());
        const SWP label = placeOf(WinWindowFromID(mainClient, ID_FILTERLABEL));
        const SWP view = placeOf(detailsView);
        EXPECT_EQ(line.y + line.cy, client.yTop) << "the line lies at the top of the client";
        EXPECT_GT(line.cy, 0);
        EXPECT_EQ(label.y, line.y);
        EXPECT_EQ(label.x + label.cx, line.x) << "the label stands left of the entry";
        EXPECT_EQ(line.x + line.cx, client.xRight);
        EXPECT_EQ(view.y + view.cy, line.y) << "the view fills the rest below it";
        EXPECT_EQ(view.y, 0);
        EXPECT_EQ(User::textOf(WinWindowFromID(mainClient, ID_FILTERLABEL)), "Filter");
        user.typeText("bo");  // "Cabin Boy" twice, "board", "harbour"
        // Battle Chess matches by class and by comment but counts once; with Sea Kraken by class
        // and Kraken Raid by comment that makes three.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 3 of 6"); })) << User::textOf(mainFrame);
        user.pressKey(VK_BACKSPACE);  // "b": and "beast"
        // The shorter text adds Kraken Quest to the three, through its comment.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 4 of 6"); })) << User::textOf(mainFrame);
        user.pressKey(VK_BACKSPACE);
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg") && focusIn(detailsView); }))
            << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame).size(), 6u);
        EXPECT_EQ(placeOf(detailsView).cy, client.yTop) << "the view has the client again";
        openFilter(user);
        EXPECT_EQ(User::textOf(filterField()), "") << "it opens empty again";
        user.pressKey(VK_ESC);  // Escape on an empty line closes it too
        EXPECT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(home.read("PIRATE.DAT"), sampleFile(allSamples())) << "nothing changed, nothing written";
}

// Columns: 0 Name, 1 Version, 2 Software Type, 3 Disk Type, 4 # of disks,
// 5 Native OS, 6 Piracy Class.
TEST_F(Filter, AColumnTitleSortsAsTheSortDialogDoes)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
        user.clickColumnTitle(detailsView, 6);
        // Classes follow their letters B, C, D and not the alphabet, which would put Cabin Boy
        // before Captain. Within a class the names are in order.
        const std::vector<std::string> byClass = {"Admiral's Log", "Kraken Raid",  "Kraken Quest",
                                                  "Treasure Map",  "Battle Chess", "Sea Kraken"};
        EXPECT_TRUE(user.waitFor([&] { return allNames(frame) == byClass; }));
        EXPECT_EQ(sortOrder, 'B');
        PFIELDINFO column = static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(detailsView, CM_QUERYDETAILFIELDINFO, 0, MPFROMSHORT(CMA_FIRST))));
        // One flag for each column, from the first to the end of the chain, so a mark left on a
        // second column would show as well.
        std::vector<bool> marked;
        for (; column; column = column->pNextFieldInfo)
            marked.push_back((column->flTitle & CFA_SORTMARK) != 0);
        EXPECT_EQ(marked, (std::vector<bool>{false, false, false, false, false, false, true}));

        user.clickColumnTitle(detailsView, 1);  // Version has no order of its own
        user.clickColumnTitle(detailsView, 4);  // nor has "# of disks"
        user.clickColumnTitle(detailsView, 5);  // Native OS
        // Equal systems are ordered by name and not by the order before: by class, Treasure Map
        // stood ahead of Battle Chess, and here it comes after.
        const std::vector<std::string> byOs = {"Admiral's Log", "Kraken Quest", "Sea Kraken",
                                               "Battle Chess",  "Treasure Map", "Kraken Raid"};
        EXPECT_TRUE(user.waitFor([&] { return allNames(frame) == byOs; }));
        EXPECT_EQ(sortOrder, 'E');
        // Sorting by class once more makes B the last choice, so the profile check below can tell
        // it from the E chosen in between.
        user.clickColumnTitle(detailsView, 6);
        EXPECT_TRUE(user.waitFor([&] { return allNames(frame) == byClass; }));
    });
    EXPECT_EQ(status, 0);
    char sort = 0;
    ULONG size = sizeof sort;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Sort", &sort, &size));
    EXPECT_EQ(sort, 'B');
    EXPECT_EQ(home.read("PIRATE.DAT"), sampleFile(allSamples())) << "sorting changes no entry";
}

TEST_F(Filter, AnAddedEntryThatDoesNotMatchStaysShownUntilTheFilterChanges)
{
    const int status = run([&](User& user, HWND frame) {
        ASSERT_TRUE(user.waitFor([] { return focusIn(detailsView); }));
        openFilter(user);
        user.typeText("kraken");
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 3 of 6"); })) << User::textOf(mainFrame);
        user.pressKey(VK_INSERT, KC_CTRL);  // Add
        HWND dialog = user.waitForTopLevel(DLG_SOFTWARE_ENTRY);
        ASSERT_NE(dialog, 0u);
        user.waitForFocusIn(dialog);
        // The text goes to the control that has the focus when the dialog opens, and the checks
        // below expect it as the entry's name.
        user.typeText("Galleon");
        user.pressButton(dialog, DID_OK);
        // The new entry raises both counts, from 3 of 6 to 4 of 7, although its name does not
        // contain the word.
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 4 of 7"); })) << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame),
                  (std::vector<std::string>{"Galleon", "Kraken Quest", "Kraken Raid", "Sea Kraken"}));

        openFilter(user);
        // The caret must stand behind the old text so that the space is added to it and the word
        // stays the same.
        user.pressKey(VK_END);
        user.typeText(" ");  // the same word: the filter is asked again
        EXPECT_TRUE(user.waitFor([] { return titleIs("Brinekeg: 3 of 7"); })) << User::textOf(mainFrame);
        EXPECT_EQ(shownNames(frame), (std::vector<std::string>{"Kraken Quest", "Kraken Raid", "Sea Kraken"}));
    });
    EXPECT_EQ(status, 0);
    EXPECT_NE(home.read("PIRATE.DAT").find("Galleon"), std::string::npos) << "saved with the rest";
}
