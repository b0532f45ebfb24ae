// How every definition editor behaves for its user: the control states of
// each mode, the maximum, Delete then Cancel, detaching, the names' limits
// and the sorted commit, each editor as a named row.
#include <gtest/gtest.h>

#include "catalog/catalog_state.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/definitions/editor_ids.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {
// Each Editor test runs once for every row here; the Detach and UnchangedCommit suites name their
// editors in tables of their own.
const EditorIds kEditors[] = {kSoftwareTypeEditor, kPiracyClassEditor, kDiskTypeEditor};

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs it unique
// within the suite, so EditorIds::name must hold no spaces.
std::string rowName(const ::testing::TestParamInfo<EditorIds>& info)
{
    return info.param.name;
}

// The same text is written to the data file and later searched for in the saved one, so a match
// needs the whole entry to come back, not only its letters.
std::string entry(const std::string& name, const std::string& letters)
{
    return entryLines(name, "1", letters, 1, "", "", "");
}

// The entry's letters with `letter` in the field `editor` edits.
std::string lettersWith(const EditorIds& editor, char letter)
{
    std::string letters = "BBBBBA";  // disk type, piracy class, software type, OS, protection, obsolete
    // Any dialog other than the first two counts as software types. With 'C', disk types give
    // "CBBBBA", piracy classes "BCBBBA" and software types "BBCBBA".
    const int field = editor.dialog == DLG_DISK_TYPES ? 0 : editor.dialog == DLG_PIRACY_CLASSES ? 1 : 2;
    letters[field] = letter;
    return letters;
}

// Nothing is copied here; the caller puts the text into a std::string while the program is still
// running.
PCSZ rowText(const EditorIds& editor, const CatalogRecord* r)
{
    return editor.dialog == DLG_DISK_TYPES       ? r->diskTypeText
           : editor.dialog == DLG_PIRACY_CLASSES ? r->piracyClassText
                                                 : r->softwareTypeText;
}

// The enabled state of each control, as the test reads it.
struct States {
    // The functions below fill these by position, and since all are bool the compiler would not
    // notice two swapped values. Keep the order the same in statesOf, idle, idleEmpty and editing.
    bool list, field, remap, add, del, change, source, target;
    bool operator==(const States&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints both sides of a failed
// EXPECT_EQ with it, so the control that differs can be read by name.
std::ostream& operator<<(std::ostream& os, const States& s)
{
    return os << "list " << s.list << " field " << s.field << " remap " << s.remap << " add " << s.add
              << " delete " << s.del << " change " << s.change << " source " << s.source << " target "
              << s.target;
}

States statesOf(HWND dialog, const EditorIds& e)
{
    // Id 0 stands for a control the editor does not have. It reads as disabled without asking the
    // dialog, which matches the false that drives() gives in idle.
    auto on = [&](USHORT id) { return id != 0 && isEnabled(dialog, id); };
    return {on(e.list), on(e.field),  on(e.remap),  on(e.add),
            on(e.del),  on(e.change), on(e.source), on(e.target)};
}

// Idle with definitions, idle and empty, adding, changing.
States idle(const EditorIds& e)
{
    // The name field and the remap box are off until Add or Change starts; the two drive controls
    // are on only for the disk types.
    return {true, false, false, true, true, true, e.drives(), e.drives()};
}
// Takes no editor because the drive controls are off here for disk types too: with no item there
// are no drives to show.
States idleEmpty()
{
    return {true, false, false, true, false, false, false, false};
}
// Only the name field is on, joined by the remap box for Change. The list and the buttons stay off
// until the name is taken or dropped.
States editing(bool changing)
{
    return {false, true, changing, false, false, false, false, false};
}

// WithParamInterface adds only GetParam; the ::testing::Test base comes through CatalogueSession,
// so TestWithParam would bring in a second one.
class Editor : public CatalogueSession, public ::testing::WithParamInterface<EditorIds> { };
}  // namespace

TEST_P(Editor, ControlStatesFollowTheModeAndEscapeDropsTheTypedName)
{
    const EditorIds& e = GetParam();
    const std::string file = catalogueFor(e, {"Alpha", "Bravo"}, {});
    home.write("PIRATE.DAT", file);
    States atOpening{}, adding{}, afterEscape{}, changing{}, afterSecondEscape{};
    std::string fieldWhenChanging, fieldAfterEscape;
    // Both start as the opposite of what is expected, so a session that stops early cannot pass
    // their checks.
    bool remapChecked = true, addingFocused = false;
    std::vector<std::string> items;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        // A failed ASSERT returns from this lambda only, and the checks after run still execute.
        // That is why the results are kept in variables outside it.
        ASSERT_NE(dialog, 0u);
        atOpening = statesOf(dialog, e);
        HWND field = WinWindowFromID(dialog, e.field);

        pressMnemonic(user, 'a');
        // Typing has to wait for the focus, since keys go to whichever control has it.
        addingFocused = user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == field; });
        adding = statesOf(dialog, e);
        user.typeText("Ghost");
        // Escape must find the name already in the field; otherwise the empty field expected
        // afterwards would prove nothing.
        user.waitFor([&] { return User::textOf(field) == "Ghost"; });
        user.pressKey(VK_ESC);
        // Escape changes the controls one by one: wait for the last of them.
        user.waitFor([&] { return statesOf(dialog, e) == idle(e); });
        // Read afresh instead of testing the wait's result, so a timeout shows up below as a
        // printed difference between the states.
        afterEscape = statesOf(dialog, e);
        fieldAfterEscape = User::textOf(field);

        pressMnemonic(user, 'c');
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == field; });
        changing = statesOf(dialog, e);
        // Change loads the selected item, which is the first one, "Alpha", as nothing has moved
        // the selection.
        fieldWhenChanging = User::textOf(field);
        remapChecked = isChecked(dialog, e.remap);
        user.pressKey(VK_ESC);
        // Escape changes the controls one by one: wait for the last of them.
        user.waitFor([&] { return statesOf(dialog, e) == idle(e); });
        afterSecondEscape = statesOf(dialog, e);
        items = itemsOf(dialog, e.list);

        user.pressKey(VK_ESC);  // idle: the dialog ends without a commit
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(atOpening, idle(e));
    EXPECT_TRUE(addingFocused);
    EXPECT_EQ(adding, editing(false));
    EXPECT_EQ(afterEscape, idle(e));
    EXPECT_EQ(fieldAfterEscape, "");
    EXPECT_EQ(changing, editing(true));
    EXPECT_EQ(fieldWhenChanging, "Alpha");
    EXPECT_FALSE(remapChecked);
    EXPECT_EQ(afterSecondEscape, idle(e));
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_EQ(catalogDirty, 0u);
    // The whole text is compared, so even a rewrite that only reordered or reformatted the data
    // would fail.
    EXPECT_EQ(home.read("PIRATE.DAT"), file);
}

TEST_P(Editor, AnEmptyListOffersOnlyAdd)
{
    const EditorIds& e = GetParam();
    home.write("PIRATE.DAT", catalogueFor(e, {}, {}));
    States seen{};
    // Starts at a valid index, so the LIT_NONE expected below must really have been read from the
    // list.
    SHORT selected = 0;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        seen = statesOf(dialog, e);
        selected = selectionOf(dialog, e.list);
        user.pressKey(VK_ESC);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(seen, idleEmpty());
    EXPECT_EQ(selected, LIT_NONE);
}

TEST_P(Editor, AddIsDisabledAtTheMaximumAndAgainAfterTheLastNameIsTaken)
{
    const EditorIds& e = GetParam();
    std::vector<std::string> names;
    // Counting from 100 keeps the names equally long, so text order is also number order: "Name
    // 100" to "Name 131" for a maximum of 32, to "Name 115" for 16. Eight characters fit the name
    // limit of every editor.
    for (USHORT i = 0; i < e.maximum; ++i)
        names.push_back("Name " + std::to_string(100 + i));
    home.write("PIRATE.DAT", catalogueFor(e, names, {}));
    bool addAtOpening = true, addAfterDelete = false, addAfterTaking = true;
    size_t itemsAfterTaking = 0;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        addAtOpening = isEnabled(dialog, e.add);
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_YES);
        // Add comes back once the deletion has left one place free; the wait's own result is the
        // value checked.
        addAfterDelete = user.waitFor([&] { return isEnabled(dialog, e.add); });
        pressMnemonic(user, 'a');
        user.waitFor([&] { return isEnabled(dialog, e.field); });
        user.typeText("Last");
        user.pressKey(VK_ENTER);
        user.waitFor([&] { return itemsOf(dialog, e.list).size() == e.maximum; });
        // Add is disabled while a name is being entered as well. Only after the list is enabled
        // again does a disabled Add say that the maximum has been reached.
        user.waitFor([&] { return isEnabled(dialog, e.list); });
        itemsAfterTaking = itemsOf(dialog, e.list).size();
        addAfterTaking = isEnabled(dialog, e.add);
        user.pressKey(VK_ESC);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_FALSE(addAtOpening);
    EXPECT_TRUE(addAfterDelete);
    EXPECT_EQ(itemsAfterTaking, e.maximum);
    EXPECT_FALSE(addAfterTaking);
}

TEST_P(Editor, DeleteThenCancelLeavesTheTableAndTheEntries)
{
    const EditorIds& e = GetParam();
    // The entry uses 'C', the second definition "Bravo", while Delete removes "Alpha". A commit
    // would move that letter to 'B', so an unchanged file shows that Cancel dropped the move as
    // well as the deletion.
    const std::string file = catalogueFor(e, {"Alpha", "Bravo"}, {entry("Able", lettersWith(e, 'C'))});
    home.write("PIRATE.DAT", file);
    std::vector<std::string> itemsAfterDelete;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return itemsOf(dialog, e.list).size() == 1; });
        itemsAfterDelete = itemsOf(dialog, e.list);
        user.pressButton(dialog, DID_CANCEL);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(itemsAfterDelete, (std::vector<std::string>{"Bravo"}));
    // A confirmed software-type Delete marks the catalogue changed at once, so
    // the unchanged catalogue is written; the other editors leave it alone.
    const bool early = e.dialog == DLG_SOFTWARE_TYPES;
    EXPECT_EQ(catalogDirty, early ? 1u : 0u);
    EXPECT_EQ(home.read("PIRATE.DAT"), file);
}

TEST_P(Editor, DeleteAnsweredNoKeepsTheItem)
{
    const EditorIds& e = GetParam();
    home.write("PIRATE.DAT", catalogueFor(e, {"Alpha", "Bravo"}, {}));
    std::vector<std::string> items;
    // Starts as LIT_NONE so that the 0 expected below must come from the list, where "Alpha" is
    // still selected.
    SHORT selected = LIT_NONE;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_NO);
        // Answering No changes nothing in the list that could be waited for, so the sign that the
        // message box has gone is the dialog being active again.
        user.waitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP) == dialog; });
        items = itemsOf(dialog, e.list);
        selected = selectionOf(dialog, e.list);
        user.pressKey(VK_ESC);
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(catalogDirty, 0u);
}

// The longest name the reader keeps shows whole and is committed whole; only
// Change cuts it to what the entry field keeps (disk types: 15 to 14).
TEST_P(Editor, TypedNamesAreCutAndTheLongestStoredNameSurvivesUnlessChanged)
{
    const EditorIds& e = GetParam();
    // The 'L' and the repeated 'o' together make exactly readerKeeps characters, 15 for disk types
    // and 30 for software types, and sort before "Zulu".
    const std::string longest = "L" + std::string(e.readerKeeps - 1, 'o');
    home.write("PIRATE.DAT", catalogueFor(e, {longest, "Zulu"}, {}));
    std::string firstAtOpening, firstAtReopening;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        firstAtOpening = itemsOf(dialog, e.list).at(0);
        pressMnemonic(user, 'a');
        user.waitFor([&] { return isEnabled(dialog, e.field); });
        user.typeText(std::string(40, 'x'));  // the field itself stops at 32
        user.pressKey(VK_ENTER);
        user.waitFor([&] { return itemsOf(dialog, e.list).size() == 3; });
        // This commit leaves the longest name untouched, so the reopened list shows whether it
        // survived whole.
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));

        // It sorts first, so it is the selected item.
        dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        firstAtReopening = itemsOf(dialog, e.list).at(0);
        pressMnemonic(user, 'c');
        user.waitFor([&] { return User::textOf(WinWindowFromID(dialog, e.field)) == longest; });
        // Nothing is typed before Enter, so any shortening comes from Change taking the name over
        // from the field.
        user.pressKey(VK_ENTER);
        // Once the list is enabled the changed name has been taken, and OK then commits that name.
        user.waitFor([&] { return isEnabled(dialog, e.list); });
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(firstAtOpening, longest);
    EXPECT_EQ(firstAtReopening, longest);
    const std::string saved = home.read("PIRATE.DAT");
    // Disk-type names are padded to 15 columns in the file; their drives follow.
    const std::string end = e.drives() ? " " : "\r\n";
    // The line break before and the text in `end` after make the length exact: a disk type saved
    // with 15 x's has no space after the 14th and would not match.
    EXPECT_NE(saved.find("\r\n" + std::string(e.keptFromField, 'x') + end), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\n" + longest.substr(0, e.keptFromField) + end), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Editors, Editor, ::testing::ValuesIn(kEditors), rowName);

namespace {
// One change of the first definition, with or without the remap box checked, and what the single
// entry that uses it must look like afterwards.
struct DetachCase {
    const char* name;
    EditorIds editor;
    bool detach;
    const char* rowText;  // what the entry's row shows afterwards
    char letter;          // the entry's letter afterwards
    // Null skips the check of the stock line.
    const char* blanks;   // disk types: the stock afterwards
};

// The entry starts with 'B', the first definition. Detaching moves it to 'A', shown as "Unknown",
// and a detached disk type's stock falls from 7 to 0 while its neighbour keeps 4; a plain rename
// leaves letter and stock alone.
const DetachCase kDetachCases[] = {
    {"PiracyClassDetached", kPiracyClassEditor, true, "Unknown", 'A', nullptr},
    {"PiracyClassRenamed", kPiracyClassEditor, false, "Renamed", 'B', nullptr},
    {"SoftwareTypeDetached", kSoftwareTypeEditor, true, "Unknown", 'A', nullptr},
    {"DiskTypeDetachedLosesItsStock", kDiskTypeEditor, true, "Unknown", 'A', "0,4"},
    {"DiskTypeRenamedKeepsItsStock", kDiskTypeEditor, false, "Renamed", 'B', "7,4"},
};

class Detach : public CatalogueSession, public ::testing::WithParamInterface<DetachCase> { };
}  // namespace

// The stock "7,4" passed to catalogueFor reaches the file only for disk types; for the other
// editors it is ignored.
TEST_P(Detach, TheDefinitionKeepsItsPlaceUnderItsNewName)
{
    const DetachCase& c = GetParam();
    const EditorIds& e = c.editor;
    // "Sierra" becomes "Renamed", which still sorts first, so the letters stay.
    home.write("PIRATE.DAT",
               catalogueFor(e, {"Sierra", "Tango"}, {entry("Able", lettersWith(e, 'B'))}, "7,4"));
    std::string shown;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'c');
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dialog, e.field); });
        // The old name is not cleared first: the typed text has to replace "Sierra" whole, or the
        // search for the renamed line fails.
        user.typeText("Renamed");
        if (c.detach) {
            user.pressKey(VK_TAB);  // the check box follows the field
            user.typeCharacter(' ');
            // Enter must not come before the box is checked, or the change would be taken as a
            // plain rename.
            ASSERT_TRUE(user.waitFor([&] { return isChecked(dialog, e.remap); }));
        }
        user.pressKey(VK_ENTER);
        user.waitFor([&] { return isEnabled(dialog, e.list); });
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
        // Read while the frame still exists; index 0 is the only entry in the catalogue.
        shown = rowText(e, recordsOf(frame)[0]);
    });
    EXPECT_EQ(shown, c.rowText);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find(entry("Able", lettersWith(e, c.letter))), std::string::npos) << saved;
    // A disk type's line also carries its drives, so this checks that renaming keeps "AB".
    const std::string renamed = e.drives() ? diskTypeLine("Renamed", "AB") : std::string("Renamed");
    EXPECT_NE(saved.find("\r\n" + renamed + "\r\n"), std::string::npos) << saved;
    if (c.blanks) {
        EXPECT_NE(saved.find(std::string("%BLANKS=") + c.blanks + "\r\n"), std::string::npos) << saved;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, Detach, ::testing::ValuesIn(kDetachCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct UnchangedCommitCase {
    const char* name;
    EditorIds editor;
    // Searched for as one block, header count included, so the order and the number of names are
    // both checked.
    const char* table;                                  // the list as written, one name a line
    std::vector<std::pair<std::string, char>> entries;  // name, letter afterwards
};

// "Zebra", "apple", "Apple" in the file; entries 'B', 'C', 'D' in that order.
const UnchangedCommitCase kUnchangedCommits[] = {
    {"PiracyClassesKeepListOrder",
     kPiracyClassEditor,
     "%CLASSES=3\r\nZebra\r\napple\r\nApple\r\n",
     {{"Able", 'B'}, {"Baker", 'C'}, {"Charlie", 'D'}}},
    // Sorted; the two that compare equal end in the reverse of their list order.
    {"SoftwareTypesSortAndTheEntriesFollow",
     kSoftwareTypeEditor,
     "%SOFTWARETYPES=3\r\nApple\r\napple\r\nZebra\r\n",
     {{"Able", 'D'}, {"Baker", 'C'}, {"Charlie", 'B'}}},
};

class UnchangedCommit : public CatalogueSession,
                        public ::testing::WithParamInterface<UnchangedCommitCase> { };
}  // namespace

// OK is pressed without any edit. In the sorted case "Zebra" moves from first to third, so Able's
// 'B' becomes 'D'; "Apple" moves from third to first, so Charlie's 'D' becomes 'B'; "apple" stays
// second and Baker keeps 'C'.
TEST_P(UnchangedCommit, RewritesTheTableAndSetsCatalogDirty)
{
    const UnchangedCommitCase& c = GetParam();
    const EditorIds& e = c.editor;
    home.write("PIRATE.DAT",
               catalogueFor(e, {"Zebra", "apple", "Apple"},
                            {entry("Able", lettersWith(e, 'B')), entry("Baker", lettersWith(e, 'C')),
                             entry("Charlie", lettersWith(e, 'D'))}));
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, e.menuItem, e.dialog);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    // The flag is expected even where the table comes out as it went in, as with the piracy
    // classes.
    EXPECT_EQ(catalogDirty, 1u);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find(c.table), std::string::npos) << saved;
    for (const auto& [name, letter] : c.entries)
        EXPECT_NE(saved.find(entry(name, lettersWith(e, letter))), std::string::npos) << name << "\n"
                                                                                      << saved;
}

INSTANTIATE_TEST_SUITE_P(Commits, UnchangedCommit, ::testing::ValuesIn(kUnchangedCommits),
                         [](const auto& info) { return std::string(info.param.name); });
