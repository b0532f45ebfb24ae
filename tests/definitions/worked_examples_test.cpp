// The editors' worked examples done by keyboard alone, from opening to the
// data file written on exit: the tables, the entries' letters and the rows.
#include <gtest/gtest.h>

#include "catalog/catalog_state.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {
// Letters of an entry: disk type, piracy class, software type, OS, protection, obsolete.
std::string entry(const std::string& name, const std::string& letters)
{
    // Only the name and the letters vary, so the same call writes an entry into the starting file
    // and builds the text looked for in the saved one. In the first three letters A means no table
    // entry, B the first one, C the second: "BCBBBA" is disk type 1, piracy class 2, software type
    // 1.
    return entryLines(name, "1", letters, 1, "", "", "");
}

class WorkedExample : public CatalogueSession { };
}  // namespace

// Deletes the middle class, then the first, to show both effects on the entries: one that used the
// deleted class falls back to A, one that used a later class moves down a letter. Able, Baker and
// Charlie use one class each and Dog none.
TEST_F(WorkedExample, PiracyClassesDeleteCaptainThenAdmiral)
{
    home.write("PIRATE.DAT",
               catalogue({{diskTypeLine("Floppy", "AB")}, {"Admiral", "Captain", "Rental"}, {"Game"}, "0"},
                         {entry("Able", "BBBBBA"), entry("Baker", "BCBBBA"), entry("Charlie", "BDBBBA"),
                          entry("Dog", "BABBBA")}));
    // Filled inside the run and checked after it. An ASSERT in the lambda leaves only the lambda,
    // so after a failed one the checks below still run, on whatever was gathered by then.
    pm::MessageBoxRecord question;
    std::vector<std::string> afterFirst, afterSecond, rowTexts;
    SHORT selectedAfterDelete = 0;
    size_t boxesAfterQuestion = 0, boxesWithNothingSelected = 0;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_PIRACYCLASSES, DLG_PIRACY_CLASSES);
        ASSERT_NE(dialog, 0u);
        user.pressKey(VK_DOWN);  // the list has the focus, "Admiral" selected: on to "Captain"
        ASSERT_TRUE(user.waitFor([&] { return selectionOf(dialog, PCLASS_LIST) == 1; }));
        pressMnemonic(user, 'd');
        question = user.waitForMessageBox();
        user.answerMessageBox(MBID_YES);
        // The result of this wait is not checked; if the list never shrinks, the comparison of
        // afterFirst fails and shows its contents.
        user.waitFor([&] { return itemsOf(dialog, PCLASS_LIST).size() == 2; });
        afterFirst = itemsOf(dialog, PCLASS_LIST);
        selectedAfterDelete = selectionOf(dialog, PCLASS_LIST);
        // The baseline for the next step: a Delete that wrongly asked would make the log longer
        // than this.
        boxesAfterQuestion = pm::messageBoxLog().size();

        // With nothing selected Delete asks nothing. Back from Delete to the
        // list, onto "Admiral"; the keys are taken in order, so once the
        // focus is there the Delete before them has been handled.
        pressMnemonic(user, 'd');
        user.pressKey(VK_TAB, KC_SHIFT);
        user.pressKey(VK_TAB, KC_SHIFT);
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dialog, PCLASS_LIST); });
        boxesWithNothingSelected = pm::messageBoxLog().size();
        user.pressKey(VK_HOME);
        ASSERT_TRUE(user.waitFor([&] { return selectionOf(dialog, PCLASS_LIST) == 0; }));
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return itemsOf(dialog, PCLASS_LIST).size() == 1; });
        afterSecond = itemsOf(dialog, PCLASS_LIST);

        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
        // Read once OK has closed the dialog, while the frame's records still exist; the texts are
        // copied because the records belong to the program.
        for (CatalogRecord* r : recordsOf(frame))
            rowTexts.push_back(r->piracyClassText);
    });
    EXPECT_EQ(question.caption, "Shivver me timbers!");
    EXPECT_EQ(question.text, "Do you really want to court martial this piracy class?");
    EXPECT_EQ(question.style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(afterFirst, (std::vector<std::string>{"Admiral", "Rental"}));
    // The second Delete relies on this: it is pressed with no selection left. The disk types
    // dialog differs, and selects its first item again.
    EXPECT_EQ(selectedAfterDelete, LIT_NONE);
    EXPECT_EQ(boxesWithNothingSelected, boxesAfterQuestion);
    EXPECT_EQ(afterSecond, (std::vector<std::string>{"Rental"}));
    EXPECT_EQ(rowTexts, (std::vector<std::string>{"Unknown", "Unknown", "Rental", "Unknown"}));  // by name

    const std::string saved = home.read("PIRATE.DAT");
    // The text runs on into the next section's heading, so a class left over after "Rental" would
    // break the match.
    EXPECT_NE(saved.find("%CLASSES=1\r\nRental\r\n%SOFTWARETYPES"), std::string::npos) << saved;
    // Charlie goes from D to C when "Captain" is deleted and from C to B when "Admiral" is. Able
    // (B) and Baker (C) lost their own class and become A; Dog was A from the start.
    for (const auto& [name, letters] :
         {std::pair{"Able", "BABBBA"}, {"Baker", "BABBBA"}, {"Charlie", "BBBBBA"}, {"Dog", "BABBBA"}})
        EXPECT_NE(saved.find(entry(name, letters)), std::string::npos) << name << "\n" << saved;
}

// Three orders are kept apart here: the dialog's list, where a rename stays in place and an
// addition goes last; the view, which keeps its old sorting; and the saved table, which is
// alphabetical and so decides the letters written.
TEST_F(WorkedExample, SoftwareTypesRenameAddAndSortWithoutResortingTheView)
{
    home.write("PIRATE.DAT",
               catalogue({{diskTypeLine("Floppy", "AB")}, {"Admiral"}, {"Card Game", "Utility"}, "0"},
                         {entry("Alpha", "BBCBBA"), entry("Beta", "BBBBBA")}));
    std::vector<std::string> items, rowNames, rowTypes;
    std::string fieldOnChange;
    run([&](User& user, HWND frame) {
        // Sorted by software type: "Beta" (Card Game) before "Alpha" (Utility).
        HWND sort = openDialog(user, frame, IDM_SORT, DLG_SORT);
        user.pressButton(sort, SORT_BY_SOFTWARETYPE);
        user.pressButton(sort, DID_OK);
        ASSERT_TRUE(closed(user, sort));
        // The sort must be seen in the view before the rename, otherwise the unchanged row order
        // checked at the end would prove nothing.
        ASSERT_TRUE(user.waitFor([&] { return std::string(recordsOf(frame)[0]->entry->name) == "Beta"; }));

        HWND dialog = openDialog(user, frame, IDM_SOFTWARETYPES, DLG_SOFTWARE_TYPES);
        ASSERT_NE(dialog, 0u);
        pressMnemonic(user, 'c');  // "Card Game" is selected
        HWND field = WinWindowFromID(dialog, STYPE_NAME);
        // Typing goes to whatever has the focus, so the keys must wait until the name field has
        // it.
        ASSERT_TRUE(user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == field; }));
        fieldOnChange = User::textOf(field);
        user.typeText("Word Processor");  // the whole name is selected: typing replaces it
        user.pressKey(VK_ENTER);
        ASSERT_TRUE(user.waitFor([&] { return itemsOf(dialog, STYPE_LIST)[0] == "Word Processor"; }));
        pressMnemonic(user, 'a');
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == field; });
        user.typeText("Database");
        user.pressKey(VK_ENTER);
        user.waitFor([&] { return itemsOf(dialog, STYPE_LIST).size() == 3; });
        items = itemsOf(dialog, STYPE_LIST);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
        // The name comes from the entry and the type from the row's own text, so this also shows
        // that the renamed type reached the rows.
        for (CatalogRecord* r : recordsOf(frame)) {
            rowNames.push_back(r->entry->name.c_str());
            rowTypes.push_back(r->softwareTypeText);
        }
    });
    EXPECT_EQ(fieldOnChange, "Card Game");
    EXPECT_EQ(items, (std::vector<std::string>{"Word Processor", "Utility", "Database"}));
    // Not re-sorted: "Beta" stays first although "Utility" now sorts before "Word Processor".
    EXPECT_EQ(rowNames, (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_EQ(rowTypes, (std::vector<std::string>{"Word Processor", "Utility"}));

    const std::string saved = home.read("PIRATE.DAT");
    // Sorted on saving, though the dialog listed "Word Processor", "Utility", "Database".
    EXPECT_NE(saved.find("%SOFTWARETYPES=3\r\nDatabase\r\nUtility\r\nWord Processor\r\n"), std::string::npos)
        << saved;
    // Beta's type, renamed in place as the first (B), is third in the sorted table and becomes D.
    // Alpha's "Utility" is second both before and after, so it keeps its C.
    EXPECT_NE(saved.find(entry("Beta", "BBDBBA")), std::string::npos) << saved;
    EXPECT_NE(saved.find(entry("Alpha", "BBCBBA")), std::string::npos) << saved;
}

TEST_F(WorkedExample, DiskTypesDeleteAddZipAndSpinItsSourceDrive)
{
    // Each disk type has a source and a target drive letter, with @ for none, and its own number
    // in the blanks list: 10 for the first, 4 for the second, 0 for "CD-ROM". The second type has
    // its drives the other way round, so its values cannot be mistaken for those of the first.
    home.write("PIRATE.DAT",
               catalogue({{diskTypeLine("3\xAB\" DD", "AB"), diskTypeLine("5\xAC\" DD", "BA"),
                           diskTypeLine("CD-ROM", "@@")},
                          {"Admiral"},
                          {"Game"},
                          "10,4,0"},
                         {entry("Able", "BBBBBA"), entry("Baker", "CBBBBA"), entry("Charlie", "DBBBBA")}));
    struct Shown {
        SHORT selection;
        LONG source, target;
    };
    // The spin values count from "-" as 0, then "A" as 1 and "B" as 2, matching the file's letters
    // @, A and B.
    auto shown = [](HWND d) {
        return Shown{selectionOf(d, DTYPE_LIST), spinValueOf(d, DTYPE_SOURCE), spinValueOf(d, DTYPE_TARGET)};
    };
    Shown atOpening{}, afterDelete{}, afterAdd{}, spun{};
    pm::MessageBoxRecord question;
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        ASSERT_NE(dialog, 0u);
        atOpening = shown(dialog);
        user.pressKey(VK_DOWN);
        ASSERT_TRUE(user.waitFor([&] { return selectionOf(dialog, DTYPE_LIST) == 1; }));
        pressMnemonic(user, 'd');
        question = user.waitForMessageBox();
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return itemsOf(dialog, DTYPE_LIST).size() == 2; });
        afterDelete = shown(dialog);

        pressMnemonic(user, 'a');
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dialog, DTYPE_NAME); });
        user.typeText("Zip");
        user.pressKey(VK_ENTER);
        // The new type's selection is the sign that Enter was handled; the spin buttons read
        // before that could still show another type's drives.
        user.waitFor([&] { return selectionOf(dialog, DTYPE_LIST) == 2; });
        afterAdd = shown(dialog);

        user.pressKey(VK_TAB);  // from the list to the source drive
        // Two steps up from "-": 0 to 1 ("A") to 2 ("B").
        user.pressKey(VK_UP);
        user.pressKey(VK_UP);
        user.waitFor([&] { return spinValueOf(dialog, DTYPE_SOURCE) == 2; });
        spun = shown(dialog);
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    EXPECT_EQ(question.caption, "Shivver me timbers!");
    EXPECT_EQ(question.text, "Do you really want to court martial this disk type?");
    EXPECT_EQ(atOpening.selection, 0);
    EXPECT_EQ(atOpening.source, 1);  // "A"
    EXPECT_EQ(atOpening.target, 2);  // "B"
    // The first type is selected again and the spin buttons follow it: 1 and 2, where the deleted
    // type had 2 and 1.
    EXPECT_EQ(afterDelete.selection, 0);
    EXPECT_EQ(afterDelete.source, 1);
    EXPECT_EQ(afterDelete.target, 2);
    EXPECT_EQ(afterAdd.source, 0);  // "-"
    EXPECT_EQ(afterAdd.target, 0);
    EXPECT_EQ(spun.source, 2);

    const std::string saved = home.read("PIRATE.DAT");
    // The count and the three lines are matched as one block, so order and neighbours count too.
    // "Zip" has B for the source spun to 2 and @ for the target left at 0.
    const std::string table = lines({"%DISKTYPES=3", diskTypeLine("3\xAB\" DD", "AB"),
                                     diskTypeLine("CD-ROM", "@@"), diskTypeLine("Zip", "B@")});
    EXPECT_NE(saved.find(table), std::string::npos) << saved;
    // The deleted type's 4 went with it, "CD-ROM" kept its 0 one place further up, and "Zip"
    // starts with 0.
    EXPECT_NE(saved.find("%BLANKS=10,0,0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(entry("Able", "BBBBBA")), std::string::npos) << saved;
    // Baker used the deleted second type and drops from C to A; Charlie, on the third, moves from
    // D to C.
    EXPECT_NE(saved.find(entry("Baker", "ABBBBA")), std::string::npos) << saved;
    EXPECT_NE(saved.find(entry("Charlie", "CBBBBA")), std::string::npos) << saved;
}
