// Help libraries: the text format, its limits, and where a library is looked for.
#include "platform/pm/help/help_library.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>
#include <vector>
#include <unistd.h>

#include <string>

#include "tests/support/saved_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using pm::HelpLibrary;

TEST(HelpLibrary, ReadsPanelsTitleAndKeys)
{
    // Lines may end in CR LF or LF alone, and both are mixed here. Text is gathered only once a
    // panel has begun, so the line ahead of 4010 belongs nowhere.
    const std::optional<HelpLibrary> library = pm::parseHelpLibrary(
        ":help-library 1\r\n"
        "# made by the quartermaster\n"
        ":title Brinekeg Help\n"
        ":keys 4050\n"
        "text before any panel is dropped\n"
        ":panel 4010 Add\n"
        "\n"
        "Add new booty.\r\n"
        "\tSecond line.\n"
        "\n"
        ":panel 4011 Delete\n"
        ":panel 4012\n"
        "No title.\n");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->title, "Brinekeg Help");
    EXPECT_EQ(library->keysPanel, 4050);
    ASSERT_EQ(library->panels.size(), 3u);
    const pm::HelpPanel* add = library->panel(4010);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title, "Add");
    EXPECT_EQ(add->text, "Add new booty.\n Second line.") << "blank lines trimmed, TAB made a space";
    EXPECT_EQ(library->panel(4011)->text, "");
    EXPECT_EQ(library->panel(4012)->title, "");
    // A panel without a title or without text is still a panel: 4011 and 4012 give empty strings,
    // and only an unknown id such as 4013 gives null.
    EXPECT_EQ(library->panel(4012)->text, "No title.");
    EXPECT_EQ(library->panel(4013), nullptr);
}

TEST(HelpLibrary, FixedPitchLinksAndHelpOnHelp)
{
    // :fixed and :link act on the panel they stand in, so those before the first panel have no
    // effect and those under 4001 must not carry over to 4010. A link is kept if it is a single
    // valid id, whether or not such a panel exists: 4999 stays, while 0 and "4011 Delete" are
    // dropped.
    const std::optional<HelpLibrary> library = pm::parseHelpLibrary(
        ":help-library 1\n"
        ":using 4002\n"
        ":fixed\n"          // before any panel: nothing to mark
        ":link 4010\n"
        ":panel 4001 Keys\n"
        ":fixed\n"
        "Alt+X   Leave.\n"
        ":link 4010\n"
        ":link 4999\n"      // kept: whether it exists is the reader's question
        ":link 0\n"         // no panel id
        ":link 4011 Delete\n"  // more than an id
        ":panel 4010 Add\n"
        "Add new booty.\n");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->usingPanel, 4002);
    const pm::HelpPanel* keys = library->panel(4001);
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->fixedPitch);
    EXPECT_EQ(keys->text, "Alt+X   Leave.") << "the commands are no text";
    EXPECT_EQ(keys->links, (std::vector<USHORT>{4010, 4999}));
    const pm::HelpPanel* add = library->panel(4010);
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->fixedPitch);
    EXPECT_TRUE(add->links.empty());

    std::string many = ":help-library 1\n:panel 1 Many\n";
    // Five links over the limit, all to the same id. Repeats are not merged, or the count would be
    // 1, and the surplus is dropped without spoiling the panel.
    for (std::size_t i = 0; i < pm::maxHelpLinksPerPanel + 5; ++i)
        many += ":link 2\n";
    EXPECT_EQ(pm::parseHelpLibrary(many)->panel(1)->links.size(), pm::maxHelpLinksPerPanel);
}

TEST(HelpLibrary, NeedsTheSignature)
{
    // The signature must be the very first thing in the text, so even one leading space
    // disqualifies it, as does a version other than 1.
    const char* notLibraries[] = {
        "",
        ":panel 4010 Add\ntext\n",
        ":help-library 2\n:panel 4010 Add\n",
        "HSP\x10\x00\x01 binary help file",
        " :help-library 1\n",
    };
    for (const char* text : notLibraries) {
        EXPECT_FALSE(pm::parseHelpLibrary(text)) << text;
    }
    // The signature line is enough, with no line end and no panels after it.
    EXPECT_TRUE(pm::parseHelpLibrary(":help-library 1"));
}

// One malformed panel line, with a name for the failure trace.
struct BadPanelLine {
    const char* name;
    const char* line;
};

TEST(HelpLibrary, BadPanelLinesAreSkippedWithTheirText)
{
    // A panel id runs from 1 to 65535, must be set off from the title, and may be used once. With
    // a repeated id the first panel stands, so 4010 keeps the title "Add".
    const BadPanelLine cases[] = {
        {"zero id", ":panel 0 Zero"},
        {"id too large", ":panel 65536 Big"},
        {"negative id", ":panel -5 Minus"},
        {"no id", ":panel Title"},
        {"id glued to title", ":panel 4020x Title"},
        {"repeated id", ":panel 4010 Again"},
    };
    for (const BadPanelLine& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad line sits between two good panels. Its text must vanish: added to 4010 it would
        // give "kept" and a second line, and the next good :panel line has to start the gathering
        // again.
        const std::string text = std::string(":help-library 1\n:panel 4010 Add\nkept\n") + c.line +
                                 "\nlost text\n:panel 4011 Next\nnext text\n";
        const std::optional<HelpLibrary> library = pm::parseHelpLibrary(text);
        ASSERT_TRUE(library);
        ASSERT_EQ(library->panels.size(), 2u);
        EXPECT_EQ(library->panel(4010)->title, "Add");
        EXPECT_EQ(library->panel(4010)->text, "kept");
        EXPECT_EQ(library->panel(4011)->text, "next text");
    }
}

TEST(HelpLibrary, UnknownCommandsAreSkippedAlone)
{
    // Unlike a bad panel line, an unknown command costs only its own line: the text after it still
    // goes to panel 4010.
    const auto library =
        pm::parseHelpLibrary(":help-library 1\n:panel 4010 Add\none\n:artwork 1 x.png\ntwo\n");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->panel(4010)->text, "one\ntwo");
}

TEST(HelpLibrary, LimitsHold)
{
    std::string text = ":help-library 1\n:panel 1 " + std::string(500, 't') + "\n";
    // Made of the letter x, which occurs nowhere else in this text, so the search below can tell
    // whether any part of the long line got in.
    text += std::string(pm::maxHelpLineBytes + 1, 'x') + "\n";  // too long: skipped
    // Adds about 100,000 bytes, each line short enough to be accepted by itself, to press against
    // the limit for a whole panel.
    for (int i = 0; i < 100; ++i) {
        text += std::string(1000, 'y') + "\n";
    }
    // 99999 does not fit a 16-bit panel id, so keysPanel must stay at 0, its value for none.
    text += ":keys 99999\n";
    text += std::string("ctl\x01\x7F") + "\n";
    const std::optional<HelpLibrary> library = pm::parseHelpLibrary(text);
    ASSERT_TRUE(library);
    const pm::HelpPanel* panel = library->panel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title.size(), pm::maxHelpTitleBytes);
    EXPECT_LE(panel->text.size(), pm::maxHelpPanelTextBytes);
    EXPECT_EQ(panel->text.find('x'), std::string::npos);
    EXPECT_EQ(library->keysPanel, 0) << "bad keys line ignored";

    std::string many = ":help-library 1\n";
    // Counts from 1 because 0 is no valid id, and goes ten panels past the limit; the surplus is
    // dropped and the library is still read.
    for (unsigned id = 1; id <= pm::maxHelpPanels + 10; ++id) {
        many += ":panel " + std::to_string(id) + " P\n";
    }
    EXPECT_EQ(pm::parseHelpLibrary(many)->panels.size(), pm::maxHelpPanels);
}

TEST(HelpLibrary, ControlCharactersBecomeSpaces)
{
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the B would have become part of it. Each control character gives a space of its own, so the
    // two in a row leave two spaces in "x  y".
    const auto library = pm::parseHelpLibrary(std::string(":help-library 1\n:panel 7 A\x01" "B\nx\x7F\x1By\n"));
    ASSERT_TRUE(library);
    EXPECT_EQ(library->panel(7)->title, "A B");
    EXPECT_EQ(library->panel(7)->text, "x  y");
}

TEST(HelpLibrary, PlainNamesOnly)
{
    // A plain name has no folder part in either slash style. Two dots together are refused
    // wherever they stand, even inside "a..b", where they would not climb out of a folder.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Brinekeg.HLP", true}, {"a", true},        {"", false},         {".", false},
        {"..", false},          {"a..b", false},    {"dir/x.HLP", false}, {"/etc/passwd", false},
        {"c:\\x.HLP", false},   {"../x.HLP", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::isPlainLibraryName(c.name), c.plain) << c.name;
    }
}

std::string cwd()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer);
}

TEST(HelpLibrary, CandidatesInSearchOrder)
{
    // The current folder comes first, then the listed folders in order, then the program's folder
    // and the share folder beside it. In the list both ; and : separate entries, empty entries are
    // skipped, a trailing slash is dropped and a relative entry stays relative.
    const std::vector<std::string> expected = {
        cwd() + "/Brinekeg.HLP", "/one/Brinekeg.HLP", "/two/Brinekeg.HLP", "rel/Brinekeg.HLP",
        "/three/Brinekeg.HLP", "/opt/brinekeg/Brinekeg.HLP", "/opt/share/brinekeg/Brinekeg.HLP",
    };
    EXPECT_EQ(pm::helpLibraryCandidates("Brinekeg.HLP", "/one;/two/:rel;;/three;",
                                        "/opt/brinekeg"),
              expected);
    // With no list and no program folder, only the current folder is left to look in.
    EXPECT_EQ(pm::helpLibraryCandidates("Brinekeg.HLP", "", ""),
              std::vector<std::string>{cwd() + "/Brinekeg.HLP"});
    // A name that is not plain gives no candidates at all, so it cannot lead the search out of the
    // given folders.
    EXPECT_TRUE(pm::helpLibraryCandidates("../Brinekeg.HLP", "/one", "/opt").empty());
}

// The last candidate: the data directory of an installed program, beside the
// folder that holds the program.
TEST(HelpLibrary, InstalledDataDirectoryIsTheLastCandidate)
{
    struct Row {
        const char* name;
        const char* programDirectory;
        const char* expected;
    };
    // The last folder of the path is replaced by share: /usr/bin becomes /usr/share. A trailing
    // slash does not count as a folder, the root has nothing above it and so stays the root, and a
    // bare relative name has "." as its parent.
    const Row rows[] = {
        {"system prefix", "/usr/bin", "/usr/share/brinekeg/Brinekeg.HLP"},
        {"local prefix", "/usr/local/bin", "/usr/local/share/brinekeg/Brinekeg.HLP"},
        {"trailing slash", "/opt/tool/bin/", "/opt/tool/share/brinekeg/Brinekeg.HLP"},
        {"program in the root", "/", "/share/brinekeg/Brinekeg.HLP"},
        {"top-level folder", "/bin", "/share/brinekeg/Brinekeg.HLP"},
        {"relative folder", "bin", "./share/brinekeg/Brinekeg.HLP"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> candidates =
            pm::helpLibraryCandidates("Brinekeg.HLP", "", row.programDirectory);
        ASSERT_FALSE(candidates.empty()) << row.name;
        EXPECT_EQ(candidates.back(), row.expected) << row.name;
    }
}

// A pipe named like the library in the current folder is passed over, with a
// line on standard error, and the search goes on to the next candidate.
TEST(HelpLibrary, APipeNamedLikeTheLibraryIsSkippedNotWaitedOn)
{
    // Opening a pipe to read blocks until someone opens it to write, and here nobody does. Without
    // the watchdog a search that tried it would hang the whole run.
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "looking for the help library"};
    testing_support::ScratchHome home;
    ASSERT_EQ(mkfifo(home.file("Brinekeg.HLP").c_str(), 0600), 0);
    home.write("help/Brinekeg.HLP", ":help-library 1\n:title Found\n:panel 1 One\nText\n");
    // Set up before HELP is changed, so the old value is known and can be put back when the test
    // ends.
    testing_support::SavedEnvironment help("HELP");
    setenv("HELP", home.file("help").c_str(), 1);
    ::testing::internal::CaptureStderr();
    std::string found;
    const std::optional<pm::HelpLibrary> library = pm::findHelpLibrary("Brinekeg.HLP", &found);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(library.has_value());
    // The path reported must be the one in the HELP folder, which shows that the search went past
    // the pipe and did not give up there.
    EXPECT_EQ(found, home.file("help/Brinekeg.HLP"));
    EXPECT_NE(err.find(home.file("Brinekeg.HLP") + " is not a regular file"), std::string::npos) << err;
}

TEST(HelpLibrary, ProgramDirectoryHoldsThisTest)
{
    const std::string directory = pm::programDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.front(), '/');
    // Looks for the running test program by its file name, pm_tests, so renaming that program
    // means changing this line as well.
    EXPECT_EQ(access((directory + "/pm_tests").c_str(), X_OK), 0) << directory;
}

}  // namespace
