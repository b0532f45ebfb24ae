// Every source file's #include lines against the arrows of the layering
// table, and the checker itself on small made-up files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/architecture/layering.h"

namespace {

using layering::FolderRule;
using layering::Layering;
using layering::QtHeaders;

// treeViolations turns a name here that is not a directory under the source root into a violation,
// so a renamed folder fails the test instead of dropping out of it. Files under a top folder
// missing from this list are not read at all.
const std::vector<std::string_view> sourceFolders = {
    "platform", "resources", "program_state", "catalog", "edit", "definitions",
    "duplicate", "prefs", "app", "tests", "tools"};

std::string listed(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Each file found must fall under some row of the table, so a new subfolder with C++ sources needs
// a row before this passes.
TEST(IncludeDirections, EverySourceFileKeepsToTheLayering)
{
    const Layering layering(layering::sourceTreeRules());
    const std::vector<std::string> violations =
        layering::treeViolations(layering, BRINEKEG_SOURCE_DIR, sourceFolders);
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

// Each library's CMake target, by the folder that holds its sources.
const std::vector<std::pair<std::string_view, std::string_view>> libraryTargets = {
    {"platform_base", "platform/base"}, {"pm", "platform/pm"}, {"dos", "platform/dos"},
    {"pm_backend_qt", "platform/qt"}, {"automation", "platform/automation"},
    {"brinekeg_resources", "resources"}, {"program_state", "program_state"}, {"catalog", "catalog"},
    {"edit", "edit"}, {"definitions", "definitions"}, {"disk_workers", "duplicate/workers"},
    {"duplicate_dialogs", "duplicate/dialogs"}, {"prefs", "prefs"},
    {"app", "app"},
};

// The table's rows for the libraries say what their link lines say, so the
// include test and the build state the same arrows.
TEST(IncludeDirections, TheTableHoldsTheArrowsTheBuildLinks)
{
    // Rows for tests and tools are passed over: their arrows are held only against includes, not
    // against link lines.
    for (const FolderRule& rule : layering::sourceTreeRules()) {
        if (rule.folder.starts_with("tests/") || rule.folder.starts_with("tools/"))
            continue;
        // The comparison below prints two sets without saying whose they are; the trace adds the
        // folder to the failure.
        SCOPED_TRACE(std::string(rule.folder));
        const auto linked = layering::linkedFolders(BRINEKEG_SOURCE_DIR, rule.folder, libraryTargets);
        // An assertion rather than an expectation, because the next check dereferences the
        // optional. It ends the whole test, so later rows go unchecked until this one is mended.
        ASSERT_TRUE(linked.has_value()) << "no library in " << rule.folder << "/CMakeLists.txt";
        const std::set<std::string> arrows(rule.mayUse.begin(), rule.mayUse.end());
        // Equality works both ways: a linked library without an arrow fails, and so does an arrow
        // without a link. Only direct arrows are compared, so a folder reachable through another
        // one must still be listed if the library links it.
        EXPECT_EQ(*linked, arrows);
    }
}

// A small tree of three floors, so each row shows one way an include can go
// wrong or right.
Layering smallTree()
{
    // "top" lists only "middle", so reaching "low" from it proves that arrows are followed
    // onwards. "top/inner" lies inside "top" but may use less, which proves that the longer
    // folder's row wins.
    return Layering({
        {"low", {}},
        {"middle", {"low"}},
        {"top", {"middle"}},
        {"drawing", {"low"}, QtHeaders::Allowed},
        {"top/inner", {"low"}},
    });
}

// `path` and `text` stand in for a file, so nothing is read from disk. An empty `expected` means
// the includes are all allowed.
struct CheckRow {
    const char* name;
    const char* path;
    const char* text;
    std::vector<std::string> expected;
};

class Checker : public ::testing::TestWithParam<CheckRow> {};

TEST_P(Checker, ReportsExactlyTheIncludesAgainstTheArrows)
{
    const CheckRow& row = GetParam();
    // Whole lists are compared, so the wording of each message and the order of the lines count
    // too.
    EXPECT_EQ(layering::includeViolations(smallTree(), row.path, row.text), row.expected);
}

// Line numbers in the expected texts start at 1 and count blank lines: "top/main.h" follows
// <string> and an empty line, hence ":3:". In the last row "lower" begins with "low", but the next
// character is "e" and not a slash, so no folder matches.
const CheckRow checkRows[] = {
    {"DownwardIncludeIsAllowed", "middle/a.cpp", "#include \"low/b.h\"\n", {}},
    {"IncludeThroughTwoArrowsIsAllowed", "top/a.cpp", "#include \"low/b.h\"\n", {}},
    {"OwnFolderIsAllowed", "middle/a.cpp", "#include \"middle/a.h\"\n", {}},
    {"UpwardIncludeIsReported", "low/a.cpp", "#include <string>\n\n#include \"top/main.h\"\n",
     {"low/a.cpp:3: \"top/main.h\": low/ may include nothing, not top/"}},
    {"SidewaysIncludeIsReported", "drawing/a.cpp", "#include \"middle/b.h\"\n",
     {"drawing/a.cpp:1: \"middle/b.h\": drawing/ may include low, not middle/"}},
    {"InnerFolderHasItsOwnArrows", "top/inner/a.cpp", "#include \"middle/b.h\"\n",
     {"top/inner/a.cpp:1: \"middle/b.h\": top/inner/ may include low, not middle/"}},
    {"NameWithoutFolderIsTakenBesideTheFile", "low/a.cpp", "#include \"a.h\"\n", {}},
    {"SpacedDirectiveIsStillSeen", "low/a.cpp", "  #  include \"middle/b.h\"\n",
     {"low/a.cpp:1: \"middle/b.h\": low/ may include nothing, not middle/"}},
    {"QtHeaderOutsideTheDrawingFolderIsReported", "middle/a.cpp",
     "#include <QWidget>\n#include <QtCore/QObject>\n#include <vector>\n",
     {"middle/a.cpp:1: <QWidget> is a Qt header; only platform/qt draws with Qt",
      "middle/a.cpp:2: <QtCore/QObject> is a Qt header; only platform/qt draws with Qt"}},
    {"QtHeaderInTheDrawingFolderIsAllowed", "drawing/a.cpp", "#include <QWidget>\n", {}},
    {"IncludeOfAnUnknownFolderIsReported", "low/a.cpp", "#include \"elsewhere/x.h\"\n",
     {"low/a.cpp:1: \"elsewhere/x.h\" lies in no folder of the table"}},
    {"FileOutsideEveryFolderIsReported", "stray/a.cpp", "",
     {"stray/a.cpp: lies in no folder of the layering table"}},
    {"FolderNamePrefixIsNotTheFolder", "lower/a.cpp", "",
     {"lower/a.cpp: lies in no folder of the layering table"}},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, Checker, ::testing::ValuesIn(checkRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
