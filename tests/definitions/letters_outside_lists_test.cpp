// An entry whose letter lies outside its list as the editor opened (a
// hand-edited data file): the commit leaves that letter as it is and moves
// only the letters of the list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/pm/pm.h"
#include "tests/definitions/editor_ids.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/data_file_text.h"

using namespace testing_support;
using automation::User;

namespace {
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(BRINEKEG_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string entry(const std::string& name, const std::string& letters)
{
    return entryLines(name, "1", letters, 1, "", "", "");
}

struct OutsideCase {
    const char* name;
    EditorIds editor;
    const char* inside;  // the letters of "Inside" afterwards: its 'C' in the edited field is now 'B'
};

const OutsideCase kCases[] = {
    {"DiskTypes", kDiskTypeEditor, "BCCBBA"},
    {"PiracyClasses", kPiracyClassEditor, "CBCBBA"},
    {"SoftwareTypes", kSoftwareTypeEditor, "CCBBBA"},
};

class LettersOutsideTheList : public CatalogueSession, public ::testing::WithParamInterface<OutsideCase> { };
}  // namespace

TEST_P(LettersOutsideTheList, StayAsTheyAreWhenTheListIsCommitted)
{
    const OutsideCase& c = GetParam();
    home.write("PIRATE.DAT", fixture("letters_outside_lists.dat"));
    run([&](User& user, HWND frame) {
        HWND dialog = openDialog(user, frame, c.editor.menuItem, c.editor.dialog);
        ASSERT_NE(dialog, 0u);
        user.pressKey(VK_HOME);  // the first definition
        pressMnemonic(user, 'd');
        user.answerMessageBox(MBID_YES);
        user.waitFor([&] { return itemsOf(dialog, c.editor.list).size() == 1; });
        pressMnemonic(user, 'o');
        ASSERT_TRUE(closed(user, dialog));
    });
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find(entry("Inside", c.inside)), std::string::npos) << saved;
    for (const auto& [name, letters] :
         {std::pair{"Beyond count", "FFFBBA"},
          {"One past count", "DDDBBA"},
          {"Beyond table", "zzzBBA"},
          {"Below A", "!!!BBA"}})
        EXPECT_NE(saved.find(entry(name, letters)), std::string::npos) << name << "\n" << saved;
}

INSTANTIATE_TEST_SUITE_P(Editors, LettersOutsideTheList, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
