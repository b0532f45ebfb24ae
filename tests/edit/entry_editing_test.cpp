// Editing the catalogue as the user does: Add from the keyboard alone,
// Cancel that changes nothing, Change on a row, Delete with its question,
// the fields' limits, and the two entry-count and code-letter guards.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/bell_counter.h"
#include "tests/support/program/data_file_text.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {
// Two disk types and two piracy classes, one software type.
std::string header(int entries)
{
    // The count has to equal the number of entryLines a test appends. Code letters in those
    // entries count from 'A', which stands for "Unknown", so 'B' is the first name listed here:
    // "Floppy", "Admiral" or "Game".
    return lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=2", "Floppy         AB", "CD-ROM         @@",
                  "%CLASSES=2", "Admiral", "Captain", "%SOFTWARETYPES=1", "Game", "%BLANKS=0,0",
                  "%NUMENTRYS=" + std::to_string(entries)});
}

// The six letters are, in order, disk type, piracy class, software type, native OS, protection and
// obsolete. "BBBCAA" is thus Floppy, Admiral, Game, Windoze, protection 0 and not obsolete.
const std::string kOneEntry = header(1) + entryLines("Monkey", "1.0", "BBBCAA", 2, "INSTALL", "GO", "Arr");

// The details view is a child of the client window, not of the frame, hence the two steps.
HWND viewOf(HWND frame)
{
    return WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
}

// Item order is the order the view shows, so tests use this to check sorting as well. The result
// is null when the view is empty, and points at the program's own record, so it has to be read
// while the program runs.
CatalogRecord* firstRecord(HWND frame)
{
    return reinterpret_cast<CatalogRecord*>(
        WinSendMsg(viewOf(frame), CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
}

int countRecords(HWND frame)
{
    // The bound lies above the 65535 entries of a full catalogue and ends the walk should the
    // chain of records not end by itself.
    int n = 0;
    for (auto* r = firstRecord(frame); r && n < 100000;
         r = reinterpret_cast<CatalogRecord*>(
             WinSendMsg(viewOf(frame), CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
        ++n;
    return n;
}

bool disabled(HWND frame, USHORT item)
{
    return User::menuItemAttributes(frame, item, MIA_DISABLED) == MIA_DISABLED;
}

LONG spinValue(HWND dialog, USHORT id)
{
    // No spin field here can hold -1, so a query that brings nothing back shows as a wrong value.
    // The buffer size of 0 asks for the number, not its text, and SPBQ_DONOTUPDATE leaves the
    // field as the user left it.
    LONG v = -1;
    WinSendDlgItemMsg(dialog, id, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return v;
}

SHORT selection(HWND dialog, USHORT id)
{
    // The cast to SHORT matters when nothing is selected: the 16 bits 0xFFFF become -1, which
    // compares equal to LIT_NONE.
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dialog, id, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

// A test writes PIRATE.DAT, drives the program through run, and looks at the file once run has
// returned. Anything belonging to a window or record is copied into locals by the steps, because
// those are gone after the exit.
class Editing : public ::testing::Test {
protected:
    Watchdog watchdog{90s, "program run"};
    ScratchHome home;
    void SetUp() override { pm::clearMessageBoxLog(); }

    // Runs the program on PIRATE.DAT as it is in the scratch home.
    int run(const std::function<void(User&, HWND)>& steps)
    {
        return runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);  // no help library
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            // An ASSERT inside a lambda leaves only the lambda, so without a main window the steps
            // and the exit command are skipped.
            ASSERT_NE(frame, 0u);
            // Keys go to whatever window has the focus, so no step may type before the main window
            // has it.
            user.waitForFocusIn(frame);
            steps(user, frame);
            user.chooseMenuItem(frame, IDM_EXIT);
        });
    }

    // Waits for the focus as well as the window: text typed too early would reach the main window
    // instead. The focus starts in the name field, which is why callers can type a name at once.
    HWND openEntryDialog(User& user)
    {
        HWND dialog = user.waitForTopLevel(DLG_SOFTWARE_ENTRY);
        user.waitForFocusIn(dialog);
        return dialog;
    }
};
}  // namespace

// No control is addressed by its id here, only reached by Tab, so a change in the dialog's tab
// order or in the first item of a list breaks this test.
TEST_F(Editing, AddFromTheKeyboardAloneInsertsInOrderAndIsSavedExactly)
{
    home.write("PIRATE.DAT", kOneEntry);
    int records = 0;
    std::string firstName;
    run([&](User& user, HWND frame) {
        user.pressKey(VK_INSERT, KC_CTRL);  // Add
        HWND dialog = openEntryDialog(user);
        ASSERT_NE(dialog, 0u);
        user.typeText("Abandon Ship");  // name
        user.pressKey(VK_TAB);          // the native OS group, on "Unknown"
        user.pressKey(VK_DOWN);         // DOS
        user.pressKey(VK_DOWN);         // Windoze
        for (int i = 0; i < 3; ++i)
            user.pressKey(VK_TAB);  // every button is a tab stop: OS/2, Other, then the version
        user.typeText("2.5");       // version
        user.pressKey(VK_TAB);
        for (int i = 0; i < 3; ++i)
            user.pressKey(VK_UP);  // 3 disks
        user.pressKey(VK_TAB);
        user.typeText("SETUP");  // install
        user.pressKey(VK_TAB);
        user.typeText("SHIP");  // run
        user.pressKey(VK_TAB);
        user.pressKey(VK_UP);  // protection "None"
        user.pressKey(VK_TAB);
        user.typeCharacter(' ');  // obsolete
        user.pressKey(VK_TAB);
        user.pressKey(VK_DOWN);  // software type "Game"
        user.pressKey(VK_TAB);
        user.pressKey(VK_DOWN);  // disk type "Floppy"
        user.pressKey(VK_DOWN);  // "CD-ROM"
        user.pressKey(VK_TAB);
        user.pressKey(VK_DOWN);  // piracy class "Admiral"
        user.pressKey(VK_TAB);
        user.typeText("Yo ho");   // comment
        user.pressKey(VK_ENTER);  // OK
        // OK has done its work only when the dialog window is gone; the handle is polled because
        // the program handles the keys on its own time.
        EXPECT_TRUE(user.waitFor([&] { return !WinIsWindow(0, dialog); }));
        // The wait may run out, so the count is taken again below and checked after the run, where
        // a wrong number is reported.
        user.waitFor([&] { return countRecords(frame) == 2; });
        records = countRecords(frame);
        firstName = firstRecord(frame)->entry->name;
    });
    EXPECT_EQ(records, 2);
    EXPECT_EQ(firstName, "Abandon Ship");  // sorted by name, before "Monkey"
    const std::string saved = home.read("PIRATE.DAT");
    // "CBBCBB" is what the keys above chose: CD-ROM is the second disk type and so 'C', Admiral
    // 'B', Game 'B', Windoze 'C', protection "None" 'B', obsolete 'B'.
    const std::string added = entryLines("Abandon Ship", "2.5", "CBBCBB", 3, "SETUP", "SHIP", "Yo ho");
    EXPECT_NE(saved.find(added), std::string::npos) << saved;
    EXPECT_NE(saved.find("%NUMENTRYS=2\r\n"), std::string::npos);
}

// Covers both ways out, the Cancel button on a new entry and Esc on an existing one, each after
// text was typed that must be dropped.
TEST_F(Editing, CancelLeavesEverythingAndNothingIsWritten)
{
    home.write("PIRATE.DAT", kOneEntry);
    run([&](User& user, HWND frame) {
        user.chooseMenuItem(frame, IDM_ADD);
        HWND add = openEntryDialog(user);
        user.typeText("Ghost");
        user.pressButton(add, DID_CANCEL);
        user.waitFor([&] { return !WinIsWindow(0, add); });

        // The selection is posted, not sent, so it takes effect later. Change being enabled shows
        // that it has, and only then can the command be chosen.
        WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
        user.waitFor([&] { return !disabled(frame, IDM_CHANGE); });
        user.chooseMenuItem(frame, IDM_CHANGE);
        HWND change = openEntryDialog(user);
        user.typeText("Ghost");
        user.pressKey(VK_ESC);
        user.waitFor([&] { return !WinIsWindow(0, change); });
        EXPECT_EQ(countRecords(frame), 1);
        EXPECT_STREQ(firstRecord(frame)->entry->name, "Monkey");
    });
    // The flag shows the program saw no change; the comparison below shows the file is the same
    // byte for byte.
    EXPECT_EQ(catalogDirty, 0u);
    EXPECT_EQ(home.read("PIRATE.DAT"), kOneEntry);
}

TEST_F(Editing, EnterOnARowShowsEveryFieldAndOkRefreshesTheRowWithoutResorting)
{
    home.write("PIRATE.DAT", header(2) + entryLines("Alpha", "1.0", "BBBCAB", 7, "I", "R", "first") +
                                 entryLines("Beta", "2.0", "AAAAAA", 1, "", "", "second"));
    // Holds what the dialog showed before anything was altered. It is filled while the dialog is
    // open and checked after the run.
    struct Seen {
        bool windozeChecked;
        LONG disks;
        LONG protection;
        bool obsoleteChecked;
        SHORT softwareType, diskType, piracyClass;
        std::string name;
        std::string firstItem;
    } seen{};
    std::string rowAfter, rowShown, commentShown, pane;
    run([&](User& user, HWND frame) {
        WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
        // Enter acts on the selected row, and the selection was only posted, so the record's own
        // attribute is awaited before the key.
        user.waitFor([&] { return firstRecord(frame)->core.flRecordAttr & CRA_SELECTED; });
        user.pressKey(VK_ENTER);  // the view has the focus: Enter changes
        HWND dialog = openEntryDialog(user);
        ASSERT_NE(dialog, 0u);
        // BM_QUERYCHECK answers 1 for a checked button.
        seen.windozeChecked = WinSendDlgItemMsg(dialog, ENTRY_OS_WINDOZE, BM_QUERYCHECK, 0, 0) == 1;
        seen.disks = spinValue(dialog, ENTRY_DISKCOUNT);
        seen.protection = spinValue(dialog, ENTRY_PROTECTION);
        seen.obsoleteChecked = WinSendDlgItemMsg(dialog, ENTRY_OBSOLETE, BM_QUERYCHECK, 0, 0) == 1;
        seen.softwareType = selection(dialog, ENTRY_SOFTWARETYPE);
        seen.diskType = selection(dialog, ENTRY_DISKTYPE);
        seen.piracyClass = selection(dialog, ENTRY_PIRACYCLASS);
        seen.name = User::textOf(WinWindowFromID(dialog, ENTRY_NAME));
        char item[32] = {};
        WinSendDlgItemMsg(dialog, ENTRY_SOFTWARETYPE, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof item),
                          MPFROMP(item));
        seen.firstItem = item;
        // Rename it past "Beta": the row keeps its place.
        WinSetDlgItemText(dialog, ENTRY_NAME, "Zulu");
        WinSetDlgItemText(dialog, ENTRY_COMMENT, "renamed");
        user.pressButton(dialog, DID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
        rowAfter = firstRecord(frame)->entry->name;
        // What the row's name column and the pane read: the record's own
        // pointers, filled again from the entry's new texts.
        rowShown = firstRecord(frame)->core.pszName;
        commentShown = firstRecord(frame)->commentText;
        pane = User::textOf(WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DESCRIPTIONPANE));
    });
    EXPECT_TRUE(seen.windozeChecked);
    EXPECT_EQ(seen.disks, 7);
    EXPECT_EQ(seen.protection, 0);
    EXPECT_TRUE(seen.obsoleteChecked);
    // Each of the three lists begins with "Unknown" at index 0, so the letter 'B' appears as index
    // 1.
    EXPECT_EQ(seen.softwareType, 1);
    EXPECT_EQ(seen.diskType, 1);
    EXPECT_EQ(seen.piracyClass, 1);
    EXPECT_EQ(seen.name, "Alpha");
    EXPECT_EQ(seen.firstItem, "Unknown");
    EXPECT_EQ(rowAfter, "Zulu");  // refreshed, still first
    EXPECT_EQ(rowShown, "Zulu");
    EXPECT_EQ(commentShown, "renamed");
    EXPECT_EQ(pane, "renamed");
    // The changed entry is saved with its new texts and its old others, in the
    // view's order.
    const std::string saved = home.read("PIRATE.DAT");
    // The position is kept, not just the fact of a match, so that the next check can place Zulu
    // before Beta in the file. Sorting by name would have put it after.
    const std::size_t zulu = saved.find(entryLines("Zulu", "1.0", "BBBCAB", 7, "I", "R", "renamed"));
    EXPECT_NE(zulu, std::string::npos) << saved;
    EXPECT_LT(zulu, saved.find(entryLines("Beta", "2.0", "AAAAAA", 1, "", "", "second")));
}

// Reaches Delete by both routes, Ctrl+Delete answered No and the menu answered Yes, on a catalogue
// of one entry, so that the second empties it.
TEST_F(Editing, DeleteAsksFirstAndTheLastDeleteDisablesTheEntryCommands)
{
    home.write("PIRATE.DAT", kOneEntry);
    pm::MessageBoxRecord question;
    int afterNo = 0, afterYes = 0;
    bool disabledAfter = false;
    run([&](User& user, HWND frame) {
        WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
        user.waitFor([&] { return firstRecord(frame)->core.flRecordAttr & CRA_SELECTED; });
        user.pressKey(VK_DELETE, KC_CTRL);
        question = user.waitForMessageBox();
        user.answerMessageBox(MBID_NO);
        // Taken after No and before the second Delete; a count read later could not tell which of
        // the two removed the row.
        afterNo = countRecords(frame);
        user.chooseMenuItem(frame, IDM_DELETE);
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return countRecords(frame) == 0; });
        afterYes = countRecords(frame);
        // The commands are disabled some time after the row has gone, so one of them is awaited
        // before all three are looked at.
        user.waitFor([&] { return disabled(frame, IDM_CHANGE); });
        disabledAfter =
            disabled(frame, IDM_DELETE) && disabled(frame, IDM_CHANGE) && disabled(frame, IDM_PIRATE);
    });
    EXPECT_EQ(question.caption, "Shivver me timbers!");
    EXPECT_EQ(question.text, "Should this software walk the plank?");
    EXPECT_EQ(question.style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(afterNo, 1);
    EXPECT_EQ(afterYes, 0);
    EXPECT_TRUE(disabledAfter);
    EXPECT_NE(home.read("PIRATE.DAT").find("%NUMENTRYS=0\r\n"), std::string::npos);
}

TEST_F(Editing, FieldsStopAtTheirLimitsAndTheDiskCountAtNinetyNine)
{
    home.write("PIRATE.DAT", kOneEntry);
    std::string name, version, comment;
    std::vector<int> bells;  // rung by each field's one character too many
    LONG disksUp = -1, disksDown = -1;
    run([&](User& user, HWND frame) {
        // Counts are compared as differences around each field, so a bell rung earlier does not
        // matter.
        BellCounter bell;  // once the program has set up the display's own
        user.chooseMenuItem(frame, IDM_ADD);
        HWND dialog = openEntryDialog(user);
        struct Field {
            USHORT id;
            size_t limit;
            // Points at a string outside the lambda, which outlives the program run.
            std::string* got;
        };
        const Field fields[] = {
            {ENTRY_NAME, 31, &name}, {ENTRY_VERSION, 15, &version}, {ENTRY_COMMENT, 80, &comment}};
        for (const Field& f : fields) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, f.id));
            const int before = BellCounter::count();
            // One character more than fits, and a different one: had the 'y' been taken in place
            // of an 'x', the comparison with a plain run of 'x' would show it.
            user.typeText(std::string(f.limit, 'x') + "y");
            HWND field = WinWindowFromID(dialog, f.id);
            // Waits for the bell as well as the full text, because the field is already full
            // before the last key has been handled.
            user.waitFor([&] { return User::textOf(field).size() >= f.limit && BellCounter::count() > before; });
            *f.got = User::textOf(field);
            bells.push_back(BellCounter::count() - before);
        }
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, ENTRY_DISKCOUNT));
        // More presses than there are values, to prove that the field stops and does not wrap:
        // counting from 0, one that went from 99 back to 0 would end at 20.
        for (int i = 0; i < 120; ++i)
            user.pressKey(VK_UP);
        user.waitFor([&] { return spinValue(dialog, ENTRY_DISKCOUNT) == 99; });
        disksUp = spinValue(dialog, ENTRY_DISKCOUNT);
        for (int i = 0; i < 120; ++i)
            user.pressKey(VK_DOWN);
        user.waitFor([&] { return spinValue(dialog, ENTRY_DISKCOUNT) == 0; });
        disksDown = spinValue(dialog, ENTRY_DISKCOUNT);
        user.pressButton(dialog, DID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    EXPECT_EQ(name, std::string(31, 'x'));
    EXPECT_EQ(version, std::string(15, 'x'));
    EXPECT_EQ(comment, std::string(80, 'x'));
    EXPECT_EQ(bells, (std::vector<int>{1, 1, 1})) << "the bell says the last character was refused";
    EXPECT_EQ(disksUp, 99);
    EXPECT_EQ(disksDown, 0);
    // The 31-character name is stored whole.
    EXPECT_NE(home.read("PIRATE.DAT").find(std::string(31, 'x') + std::string(15, 'x')), std::string::npos);
}

TEST_F(Editing, AddWithTheCatalogueFullSaysNoRoomAndAddsNothing)
{
    // The entry count in the header must match the 65535 entries appended below. That is the full
    // catalogue, so the next Add is the first one to be refused.
    std::string file = header(65535);
    const std::string one = entryLines("Full", "1", "AAAAAA", 1, "", "", "");
    // Reserving the final size once spares the string from being copied again and again while it
    // grows.
    file.reserve(file.size() + one.size() * 65535);
    for (int i = 0; i < 65535; ++i)
        file += one;
    home.write("PIRATE.DAT", file);
    pm::MessageBoxRecord box;
    // Starts as true, so the test fails if the steps never get as far as looking for the dialog.
    bool dialogOpened = true;
    run([&](User& user, HWND frame) {
        user.chooseMenuItem(frame, IDM_ADD);
        box = user.waitForMessageBox();
        // Looked up while the message box is still open, when the program has already decided
        // about the Add.
        dialogOpened = User::findTopLevel(DLG_SOFTWARE_ENTRY) != 0;
        user.answerMessageBox(MBID_OK);
    });
    EXPECT_EQ(box.text, "No room for new cargo!");
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(entryCount, 65535);
}

TEST_F(Editing, ALetterTheDialogCannotShowIsKeptOnOk)
{
    // Software type '~' lies outside every table; protection 'Q' outside its four.
    home.write("PIRATE.DAT", header(1) + entryLines("Odd", "1", "BB~CQA", 1, "", "", ""));
    // Starts at 0, a real list index, so that steps which never ran cannot pass for "nothing
    // selected".
    SHORT shown = 0;
    run([&](User& user, HWND frame) {
        WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
        user.waitFor([&] { return firstRecord(frame)->core.flRecordAttr & CRA_SELECTED; });
        user.chooseMenuItem(frame, IDM_CHANGE);
        HWND dialog = openEntryDialog(user);
        shown = selection(dialog, ENTRY_SOFTWARETYPE);
        // OK and not Cancel, so the entry is taken back from the dialog's controls, two of which
        // could not represent its letters.
        user.pressButton(dialog, DID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    EXPECT_EQ(shown, LIT_NONE);
    // The name fills 31 columns and the version 15 more, which makes 46; the six letters follow,
    // and then the disk count 1. Both '~' and 'Q' have to be there unchanged.
    EXPECT_NE(home.read("PIRATE.DAT").find(padded(padded("Odd", 31) + "1", 46) + "BB~CQA1"),
              std::string::npos);
}
