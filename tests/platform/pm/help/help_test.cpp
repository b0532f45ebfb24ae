// The help manager's instance: finding the library, associations, panels for
// help requests and help commands, and the help window.
#include "platform/pm/help/help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pm/help/help_internal.h"
#include "platform/pm/help/help_library.h"
#include "platform/pm/help/help_log.h"
#include "platform/pm/help/help_window.h"
#include "platform/pm/pm.h"
#include "tests/support/pm_thread.h"
#include "tests/support/row_name.h"
#include "tests/support/saved_environment.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// The ids are those the tests give their frames: 2000 for the main frame, 400 and 600 for the two
// dialogs. Each extended panel in the last column also needs a panel in the library text below, or
// the lookup succeeds but nothing is found to show.
constexpr HelpTableEntry tableEntries[] = {
    {2000, 4110, 4000},
    {400, 4112, 4400},
    {600, 4114, 4600},
};
constexpr HelpTableResource helpTables[] = {{4100, tableEntries}};
constexpr HelpSubtableEntry mainItems[] = {{1010, 4010}, {1020, 4011}};
constexpr HelpSubtableEntry typeItems[] = {{400, 4040}, {404, 4404}, {1, 4410}};
// Neither the dialog's own id 600 nor the control 699 is listed, so a request from there can only
// end at the extended panel 4600.
constexpr HelpSubtableEntry diskItems[] = {{601, 4601}};
constexpr HelpSubtableResource helpSubtables[] = {{4110, mainItems}, {4112, typeItems}, {4114, diskItems}};
constexpr ResourceModule helpModule{{}, {}, {}, {}, helpTables, helpSubtables, {}};

// The class has nothing but default handling, so a WM_HELP sent to such a control reaches help
// only through WinDefWindowProc.
constexpr PCSZ controlClass = "HelpTestControl";

// The keys line names the panel for keys help, and each panel line gives an id and a title, with
// the body on the lines after it. Panel 4999 must stay absent, since one test asks for it as a
// missing panel.
constexpr const char* library = ":help-library 1\n"
                                ":keys 4050\n"
                                ":panel 4000 Brinekeg\nThe main deck.\n"
                                ":panel 4010 Add\nAdd new booty.\n"
                                ":panel 4011 Delete\nSend it to the locker.\n"
                                ":panel 4040 Software types\n"
                                ":panel 4050 Keys\nAlt+X leaves the ship.\n"
                                ":panel 4400 Software types, at length\n"
                                ":panel 4404 Type name\n"
                                ":panel 4410 OK\n"
                                ":panel 4600 Disk types\n"
                                ":panel 4601 Source drive\n";

// The parent directories come first because an output stream does not create them. Binary mode
// writes the bytes exactly as given.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps the order and any repeats, so comparing the whole vector also catches a panel that was
// shown twice or not at all.
std::vector<USHORT> loggedPanels()
{
    std::vector<USHORT> panels;
    for (const pm::HelpLogEntry& entry : pm::helpLog()) {
        panels.push_back(entry.panel);
    }
    return panels;
}

// Gives each test a private directory tree, a thread for its windows and a list of the instances
// it made. The current directory and HELP belong to the whole process, so the tests cannot share
// one process in parallel.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "brinekeg-help-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "cwd");
        // Taken before the directory changes, because TearDown has to leave the temporary tree
        // before it removes it.
        previousDirectory = fs::current_path();
        fs::current_path(root / "cwd");
        ::unsetenv("HELP");
        // createInstance passes this handle as the module of the help table, so it must be
        // registered before the first instance is made.
        module = PmRegisterResourceModule(&helpModule);
        WinRegisterClass(thread.hab(), controlClass, WinDefWindowProc, 0, 0);
        // The log is shared by the tests in the process, so entries left by an earlier one would
        // be counted here.
        pm::clearHelpLog();
    }

    void TearDown() override
    {
        // Runs while the thread member still exists, since members are destroyed only after
        // TearDown. A test that destroys an instance itself must clear the list, or the handle
        // would be destroyed a second time here.
        for (HWND instance : instances) {
            WinDestroyHelpInstance(instance);
        }
        fs::current_path(previousDirectory);
        fs::remove_all(root);
        // Only the search-order test sets this path. That copy lies outside the temporary tree, so
        // remove_all does not reach it.
        if (!besideProgram.empty()) {
            fs::remove(besideProgram);
        }
    }

    // Fills in a HELPINIT for table 4100 and hands back both results, the handle and the return
    // code. They are independent: a library that fails to load sets an error code but still gives
    // a handle.
    HWND createInstance(PCSZ libraryName, ULONG* returnCode = nullptr)
    {
        HELPINIT init{};
        init.cb = sizeof init;
        // Set to a value that is neither success nor the load error, so a call that never writes
        // the return code does not pass for one that succeeded.
        init.ulReturnCode = 0xDEAD;
        init.phtHelpTable = PmHelpTableFromId(4100);
        init.hmodHelpTableModule = module;
        init.pszHelpWindowTitle = "Brinekeg Help";
        init.fShowPanelId = CMIC_HIDE_PANEL_ID;
        init.pszHelpLibraryName = libraryName;
        const HWND instance = WinCreateHelpInstance(thread.hab(), &init);
        // Depends on the handle and not on the return code, so instances without a usable library
        // are cleaned up too.
        if (instance) {
            instances.push_back(instance);
        }
        if (returnCode) {
            *returnCode = init.ulReturnCode;
        }
        return instance;
    }

    // An instance with the test library in the current directory.
    HWND createWorkingInstance()
    {
        // The bare file name is found because SetUp made this the current directory. A second call
        // in the same test just writes the same file again.
        writeFile(root / "cwd" / "Brinekeg.HLP", library);
        ULONG rc = 0;
        const HWND instance = createInstance("Brinekeg.HLP", &rc);
        EXPECT_EQ(rc, 0u);
        return instance;
    }

    // The parent is the desktop in every case, and a dialog is tied to its main frame by the owner
    // alone. Help for dialogs therefore depends on the search following owners.
    static HWND createFrame(USHORT id, HWND owner = 0)
    {
        return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "frame", WS_VISIBLE, 0, 0, 300, 200, owner, HWND_TOP,
                               id, nullptr, nullptr);
    }

    // The parent serves as owner as well, so both ways outwards lead to the same window.
    static HWND createControl(HWND parent, USHORT id)
    {
        return WinCreateWindow(parent, controlClass, "", WS_VISIBLE, 0, 0, 10, 10, parent, HWND_TOP, id,
                               nullptr, nullptr);
    }

    // The title of the panel a displayed library named after its place.
    std::string originOf(HWND instance)
    {
        // Cleared first so that the single entry expected below comes from this request. Panel 1
        // is the only one the search-order libraries have, and its title is the name of the place
        // the file was written to.
        pm::clearHelpLog();
        WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
        const std::vector<pm::HelpLogEntry> log = pm::helpLog();
        return log.size() == 1 ? log[0].title : "nothing shown";
    }

    // Members are destroyed in reverse order, so being first keeps the watchdog in place until the
    // thread and everything else is gone.
    Watchdog watchdog{30s};
    PmThread thread;
    // Has to be constructed before SetUp unsets HELP, which being a member ensures.
    testing_support::SavedEnvironment savedHelp{"HELP"};
    fs::path root;
    fs::path previousDirectory;
    fs::path besideProgram;
    HMODULE module = 0;
    std::vector<HWND> instances;
};

TEST_F(HelpTest, LibrarySearchOrder)
{
    // A name of this test's own, so that the copy beside the program is ours.
    const std::string name = "brinekeg-help-test-" + std::to_string(::getpid()) + ".HLP";
    // Stored before anything is written there, so TearDown removes the file even when an assertion
    // ends the test early.
    besideProgram = fs::path(pm::programDirectory()) / name;
    ::setenv("HELP",
             ((root / "a").string() + ";" + (root / "b").string() + ":" + (root / "c").string()).c_str(), 1);
    const auto libraryFrom = [](const char* origin) {
        return std::string(":help-library 1\n:panel 1 ") + origin + "\n";
    };
    struct Case {
        const char* name;
        std::vector<const char*> places;  // where a library is; "bad:" marks a damaged one
        const char* expected;
    };
    // HELP is set to a;b:c, with both separators in one value, so reaching c shows that the colon
    // also parts directories. In the second case cwd and a hold no file, b is the next place and
    // wins over c and the program's directory.
    const Case cases[] = {
        {"current directory first", {"cwd", "a", "beside"}, "cwd"},
        {"then HELP in order", {"b", "c", "beside"}, "b"},
        {"the last HELP directory", {"c", "beside"}, "c"},
        {"then beside the program", {"beside"}, "beside"},
        {"a damaged library is passed over", {"bad:cwd", "bad:a", "c"}, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no copies at all, or one left by the case before could win.
        // Removing a file that does not exist is not an error, so the directories need not have
        // been made yet.
        for (const char* place : {"cwd", "a", "b", "c"}) {
            fs::remove(root / place / name);
        }
        fs::remove(besideProgram);
        for (std::string place : c.places) {
            // rfind with position 0 can only match at the start, which makes it a prefix test. The
            // four characters of the mark are then cut off to leave the place name.
            const bool damaged = place.rfind("bad:", 0) == 0;
            if (damaged) {
                place = place.substr(4);
            }
            const fs::path path = place == "beside" ? besideProgram : root / place / name;
            // The damaged file exists and can be read but lacks the library header, so the search
            // has to look at the content before it settles on a file.
            writeFile(path, damaged ? std::string("HSP\x10 not ours") : libraryFrom(place.c_str()));
        }
        ULONG rc = 0xDEAD;
        const HWND instance = createInstance(name.c_str(), &rc);
        ASSERT_NE(instance, 0u);
        EXPECT_EQ(rc, 0u);
        // Checks which file was loaded by its content. The return code alone would be 0 for a
        // library from any of the places.
        EXPECT_EQ(originOf(instance), c.expected);
    }
}

TEST_F(HelpTest, MissingOrUnusableLibraryReportsLoadError)
{
    // The good library lies only in the subdirectory. The bare name therefore finds nothing, and
    // the two names with a path show that a library is refused when its name has directories in
    // it, even though the file is there.
    writeFile(root / "cwd" / "sub" / "Brinekeg.HLP", library);
    fs::create_directories(root / "cwd" / "Folder.HLP");
    writeFile(root / "cwd" / "Broken.HLP", "HSP binary");
    for (PCSZ name :
         {"Brinekeg.HLP", "sub/Brinekeg.HLP", "../cwd/sub/Brinekeg.HLP", "Folder.HLP", "Broken.HLP", ""}) {
        SCOPED_TRACE(name);
        ULONG rc = 0;
        const HWND instance = createInstance(name, &rc);
        ASSERT_NE(instance, 0u) << "the instance is still made, for the caller to destroy";
        EXPECT_EQ(rc, PMHERR_LOAD_LIBRARY);
        pm::clearHelpLog();
        // A nonzero reply means the panel was not shown. The request is still logged, with found
        // false, so the log records what was asked for and not just what was displayed.
        EXPECT_NE(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4010), MPFROMSHORT(HM_RESOURCEID)), 0u);
        ASSERT_EQ(pm::helpLog().size(), 1u);
        EXPECT_FALSE(pm::helpLog()[0].found);
    }
    // Without a HELPINIT there is nowhere to put a return code, so the failure shows in the zero
    // handle.
    EXPECT_EQ(WinCreateHelpInstance(thread.hab(), nullptr), 0u);
}

TEST_F(HelpTest, AssociationFollowsParentsAndOwners)
{
    const HWND instance = createWorkingInstance();
    const HWND frame = createFrame(2000);
    const HWND control = createControl(frame, 3000);
    // Two levels below the frame, so a search that looked only at the direct parent would miss the
    // instance.
    const HWND inner = createControl(control, 5);
    // The dialog's parent is the desktop, so the frame's instance can be reached only through the
    // owner. The stranger has no owner and must stay without help.
    const HWND ownedDialog = createFrame(400, frame);
    const HWND stranger = createFrame(900);
    ASSERT_TRUE(frame && control && inner && ownedDialog && stranger);

    EXPECT_EQ(WinQueryHelpInstance(frame), 0u);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
    for (HWND hwnd : {frame, control, inner, ownedDialog}) {
        EXPECT_EQ(WinQueryHelpInstance(hwnd), instance) << hwnd;
    }
    EXPECT_EQ(WinQueryHelpInstance(stranger), 0u);

    // A second instance on the dialog wins for the dialog only.
    const HWND second = createWorkingInstance();
    // The nearest association wins. The dialog finds its own before the search gets to its owner,
    // and windows under the frame never pass through the dialog.
    ASSERT_TRUE(WinAssociateHelpInstance(second, ownedDialog));
    EXPECT_EQ(WinQueryHelpInstance(ownedDialog), second);
    EXPECT_EQ(WinQueryHelpInstance(control), instance);

    // Associating 0 removes the window's own association and does not block the search, so the
    // dialog gets the frame's instance again. Once the frame's is removed too, nothing is left to
    // find.
    ASSERT_TRUE(WinAssociateHelpInstance(0, ownedDialog));
    EXPECT_EQ(WinQueryHelpInstance(ownedDialog), instance);
    ASSERT_TRUE(WinAssociateHelpInstance(0, frame));
    EXPECT_EQ(WinQueryHelpInstance(inner), 0u);

    // Both handles are checked: the first must be a help instance, not just a valid window, and
    // the second must be an existing window.
    EXPECT_FALSE(WinAssociateHelpInstance(frame, stranger)) << "not an instance";
    EXPECT_FALSE(WinAssociateHelpInstance(instance, 0xBAD00));
    EXPECT_EQ(WinQueryHelpInstance(0), 0u);
}

TEST_F(HelpTest, DestroyedInstanceAnswersNoMore)
{
    const HWND instance = createWorkingInstance();
    const HWND frame = createFrame(2000);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
    ASSERT_TRUE(WinDestroyHelpInstance(instance));
    // The instance is already gone, so TearDown must not destroy it again.
    instances.clear();
    EXPECT_FALSE(WinIsWindow(thread.hab(), instance));
    // The frame was never dissociated, so the query itself must not give out the handle of a
    // destroyed instance.
    EXPECT_EQ(WinQueryHelpInstance(frame), 0u);
    EXPECT_FALSE(WinAssociateHelpInstance(instance, frame));
    EXPECT_FALSE(WinDestroyHelpInstance(instance));
    // A valid window that is not a help instance is refused, and the frame is left for the calls
    // that follow.
    EXPECT_FALSE(WinDestroyHelpInstance(frame));
    EXPECT_FALSE(pm::helpSystemCommand(frame, SC_HELPEXTENDED));
    EXPECT_TRUE(pm::helpLog().empty());
}

// The windows of a small program: a main frame with a menu and two dialogs.
enum class Role {
    // The enumerators are used as indexes into HelpRequests::windows, so their order must match
    // the list built in FindTheirPanel.
    MainFrame,
    TypesDialog,
    TypeName,
    OkButton,
    OtherControl,
    DiskDialog,
    DiskOther
};

struct HelpRequestRow {
    const char* name;
    // Focus and target differ because WM_HELP usually goes to a dialog while the control the user
    // needs help with is the one that has the focus.
    Role focus;
    Role target;  // gets WM_HELP
    // The low word of mp2 tells where the request came from. With CMDSRC_MENU, mp1 is the id of
    // the menu item, which is looked up in place of the focus window.
    MPARAM mp1, mp2;
    USHORT panel;
};

// For the control not in the subtable, the focus is on 407, which 4112 does not list; the next
// window outwards is 400, whose own row gives 4040. In the last row the focus is on 404 in the
// types dialog, but the disk dialog was asked, so the focus is ignored and 600 leads to 4600.
const HelpRequestRow helpRequestRows[] = {
    {"control with the focus", Role::TypeName, Role::TypesDialog, 0, MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0),
     4404},
    {"F1 in the control itself", Role::TypeName, Role::TypeName, 0, MPFROM2SHORT(CMDSRC_OTHER, 0), 4404},
    {"OK button", Role::OkButton, Role::TypesDialog, 0, MPFROM2SHORT(CMDSRC_OTHER, 0), 4410},
    {"control not in the subtable", Role::OtherControl, Role::TypesDialog, 0, 0, 4040},
    {"no entry at all: extended help", Role::DiskOther, Role::DiskDialog, 0, 0, 4600},
    {"menu item of the main frame", Role::MainFrame, Role::MainFrame, 1020, MPFROM2SHORT(CMDSRC_MENU, 0),
     4011},
    {"focus elsewhere: the window asked", Role::TypeName, Role::DiskDialog, 0, 0, 4600},
};

// Each row with an instance and windows of its own.
class HelpRequests : public HelpTest, public ::testing::WithParamInterface<HelpRequestRow> {
protected:
    // Uses at, so a role without a window ends the test with an exception and not with a stray
    // handle.
    HWND window(Role role) const { return windows.at(static_cast<std::size_t>(role)); }
    std::vector<HWND> windows;
};

TEST_P(HelpRequests, FindTheirPanel)
{
    const HWND instance = createWorkingInstance();
    const HWND mainFrame = createFrame(2000);
    const HWND typesDialog = createFrame(400, mainFrame);
    const HWND diskDialog = createFrame(600, mainFrame);
    // One window per role, in the order of the enumerators. 407 and 699 are deliberately missing
    // from the subtables.
    windows = {mainFrame,
               typesDialog,
               createControl(typesDialog, 404),
               createControl(typesDialog, 1),
               createControl(typesDialog, 407),
               diskDialog,
               createControl(diskDialog, 699)};
    // Only the main frame is associated. The dialogs and their controls have to find the instance
    // through owner and parent.
    ASSERT_TRUE(WinAssociateHelpInstance(instance, mainFrame));
    const HelpRequestRow& row = GetParam();
    pm::clearHelpLog();
    // Must come before the request, because the panel is chosen by the focus at the time WM_HELP
    // is handled.
    WinSetFocus(HWND_DESKTOP, window(row.focus));
    WinSendMsg(window(row.target), WM_HELP, row.mp1, row.mp2);
    // Exactly one entry is expected, so a request passed on from a control to its parents must not
    // be answered twice.
    EXPECT_EQ(loggedPanels(), std::vector<USHORT>{row.panel});
}

INSTANTIATE_TEST_SUITE_P(Rows, HelpRequests, ::testing::ValuesIn(helpRequestRows),
                         RowNamedBy<&HelpRequestRow::name>());

TEST_F(HelpTest, NoInstanceNoHelp)
{
    const HWND frame = createFrame(2000);
    const HWND control = createControl(frame, 404);
    WinSetFocus(HWND_DESKTOP, control);
    // Goes through the window procedures first and then calls the help functions directly. Both
    // ways must do nothing when no window outwards has an instance, and the direct calls say so by
    // returning false.
    WinSendMsg(control, WM_HELP, 0, 0);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_HELPINDEX), 0);
    EXPECT_FALSE(pm::helpRequested(control, 0, 0));
    EXPECT_FALSE(pm::helpSystemCommand(frame, SC_HELPEXTENDED));
    EXPECT_TRUE(pm::helpLog().empty());
}

struct SystemCommandRow {
    const char* name;
    bool fromDialog;  // sent to the dialog rather than the main frame
    USHORT command;
    USHORT panel;  // 0: the index
};

// The dialog has an entry of its own, so it gets 4400 and not its owner's 4000. Keys help takes
// 4050 from the library's keys line, as the help table does not mention it.
const SystemCommandRow systemCommandRows[] = {
    {"extended help of the main frame", false, SC_HELPEXTENDED, 4000},
    {"extended help of a dialog", true, SC_HELPEXTENDED, 4400},
    {"keys help", false, SC_HELPKEYS, 4050},
    {"index", false, SC_HELPINDEX, 0},
};

// Each row with an instance and frames of its own.
class HelpSystemCommands : public HelpTest, public ::testing::WithParamInterface<SystemCommandRow> { };

TEST_P(HelpSystemCommands, ShowTheirPanel)
{
    const HWND instance = createWorkingInstance();
    const HWND mainFrame = createFrame(2000);
    const HWND dialog = createFrame(400, mainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, mainFrame));
    const SystemCommandRow& row = GetParam();
    pm::clearHelpLog();
    WinSendMsg(row.fromDialog ? dialog : mainFrame, WM_SYSCOMMAND, MPFROMSHORT(row.command),
               MPFROM2SHORT(CMDSRC_MENU, 0));
    EXPECT_EQ(loggedPanels(), std::vector<USHORT>{row.panel});
}

INSTANTIATE_TEST_SUITE_P(Rows, HelpSystemCommands, ::testing::ValuesIn(systemCommandRows),
                         RowNamedBy<&SystemCommandRow::name>());

TEST_F(HelpTest, OtherSystemCommandsAreNotHelps)
{
    const HWND instance = createWorkingInstance();
    const HWND mainFrame = createFrame(2000);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, mainFrame));
    // False tells the caller that the command was not a help command, even though an instance is
    // there to answer.
    EXPECT_FALSE(pm::helpSystemCommand(mainFrame, SC_CLOSE));
}

struct InstanceRequestRow {
    const char* name;
    ULONG msg;
    MPARAM mp1, mp2;
    // Compared with a reply of 0, which is how the instance says that the panel was shown.
    bool shown;
    // May hold a panel although shown is false: 4999 is looked for and logged but not found,
    // whereas a request by name is turned down before anything is logged.
    std::vector<USHORT> logged;
};

const InstanceRequestRow instanceRequestRows[] = {
    {"panel by id", HM_DISPLAY_HELP, 4010, MPFROMSHORT(HM_RESOURCEID), true, {4010}},
    {"panel not in the library", HM_DISPLAY_HELP, 4999, MPFROMSHORT(HM_RESOURCEID), false, {4999}},
    {"panel by name is not supported", HM_DISPLAY_HELP, 0, MPFROMSHORT(HM_PANELNAME), false, {}},
    {"extended help of the active window", HM_EXT_HELP, 0, 0, true, {4000}},
    {"keys help", HM_KEYS_HELP, 0, 0, true, {4050}},
    {"index", HM_HELP_INDEX, 0, 0, true, {0}},
};

// Each row with an instance and a main frame of its own.
class InstanceRequests : public HelpTest, public ::testing::WithParamInterface<InstanceRequestRow> { };

TEST_P(InstanceRequests, AreAnsweredFromTheLibrary)
{
    const HWND instance = createWorkingInstance();
    const HWND mainFrame = createFrame(2000);
    // HM_EXT_HELP names no window, so the active one decides: id 2000 leads to panel 4000. The
    // frame is not associated here, which shows that these messages need only the instance.
    WinSetActiveWindow(HWND_DESKTOP, mainFrame);
    const InstanceRequestRow& row = GetParam();
    pm::clearHelpLog();
    EXPECT_EQ(WinSendMsg(instance, row.msg, row.mp1, row.mp2) == 0, row.shown);
    EXPECT_EQ(loggedPanels(), row.logged);
}

INSTANTIATE_TEST_SUITE_P(Rows, InstanceRequests, ::testing::ValuesIn(instanceRequestRows),
                         RowNamedBy<&InstanceRequestRow::name>());

// The help window, found as a user would: the frame with the help title.
HWND findHelpWindow()
{
    HWND found = 0;
    // Goes through the direct children of the desktop. The loop does not stop at the first match,
    // so a second help window is noticed.
    const HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND hwnd = WinGetNextWindow(e)) {
        char title[64] = "";
        WinQueryWindowText(hwnd, sizeof title, title);
        // The title is the one createInstance puts in HELPINIT, so the two strings must change
        // together.
        if (std::string(title) == "Brinekeg Help" && WinIsWindowVisible(hwnd)) {
            EXPECT_EQ(found, 0u) << "more than one help window";
            found = hwnd;
        }
    }
    WinEndEnumWindows(e);
    return found;
}

std::string helpWindowText(HWND frame)
{
    // The text control is a child of the frame's client window, so the client has to be fetched
    // first. Text beyond the buffer would be cut, which the short panels here do not reach.
    char text[512] = "";
    WinQueryDlgItemText(WinWindowFromID(frame, FID_CLIENT), pm::helpWindowTextId, sizeof text, text);
    return text;
}

TEST_F(HelpTest, HelpWindowShowsThePanelAndCloses)
{
    const HWND instance = createWorkingInstance();
    EXPECT_EQ(findHelpWindow(), 0u);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4010), MPFROMSHORT(HM_RESOURCEID));
    const HWND window = findHelpWindow();
    ASSERT_NE(window, 0u);
    // The window text is the title, an empty line and the body, without the newline that ends the
    // body in the library.
    EXPECT_EQ(helpWindowText(window), "Add\n\nAdd new booty.");

    // The next panel reuses the window.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4050), MPFROMSHORT(HM_RESOURCEID));
    EXPECT_EQ(findHelpWindow(), window);
    EXPECT_EQ(helpWindowText(window), "Keys\n\nAlt+X leaves the ship.");

    const HWND client = WinWindowFromID(window, FID_CLIENT);
    const HWND ok = WinWindowFromID(client, pm::helpWindowOkId);
    ASSERT_NE(ok, 0u);
    WinSendMsg(ok, BM_CLICK, 0, 0);
    // The click only posts a command, so the window is still there when BM_CLICK returns and goes
    // once messages are pumped.
    ASSERT_TRUE(thread.pumpUntil([&] { return !WinIsWindow(thread.hab(), window); }));

    // Closing from the window manager ends the help window, not the program.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4011), MPFROMSHORT(HM_RESOURCEID));
    const HWND again = findHelpWindow();
    ASSERT_NE(again, 0u);
    WinSendMsg(again, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
    ASSERT_TRUE(thread.pumpUntil([&] { return !WinIsWindow(thread.hab(), again); }));
    // Looks only for WM_QUIT and leaves it in the queue. Closing an ordinary main window may end
    // the message loop, and a help window must not.
    QMSG msg;
    EXPECT_FALSE(WinPeekMsg(thread.hab(), &msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the loop would end";

    // Destroying the instance takes its help window along.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4000), MPFROMSHORT(HM_RESOURCEID));
    const HWND last = findHelpWindow();
    ASSERT_NE(last, 0u);
    WinDestroyHelpInstance(instance);
    instances.clear();
    // The help window was left open on purpose, and no pumping comes between, so it has to be gone
    // by the time the destroy call returns.
    EXPECT_FALSE(WinIsWindow(thread.hab(), last));
}

// Back goes through the panels the window showed, newest first: the same
// panel asked for twice is one step, and the oldest go once the history is
// full.
TEST_F(HelpTest, BackGoesThroughThePanelsShownAtMostTheHistorysLength)
{
    const HWND instance = createWorkingInstance();
    const auto display = [&](USHORT panel) {
        WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID));
    };
    display(4000);
    // The window is reused for later panels, so this handle and those of its controls stay good
    // for the whole test.
    const HWND window = findHelpWindow();
    ASSERT_NE(window, 0u);
    const HWND client = WinWindowFromID(window, FID_CLIENT);
    const HWND back = WinWindowFromID(client, pm::helpWindowBackId);
    ASSERT_NE(back, 0u);
    EXPECT_FALSE(WinIsWindowEnabled(back)) << "nothing shown before the first panel";
    display(4010);
    display(4010);
    EXPECT_TRUE(WinIsWindowEnabled(back));
    // The button's command is posted: each click waits for the panel to change.
    const auto clickBack = [&] {
        // The old text is copied before the click, and the wait ends when the text differs. It
        // works only if neighbouring panels in the history have different texts.
        const std::string before = helpWindowText(window);
        WinSendMsg(back, BM_CLICK, 0, 0);
        return thread.pumpUntil([&] { return helpWindowText(window) != before; });
    };
    ASSERT_TRUE(clickBack());
    EXPECT_EQ(helpWindowText(window), "Brinekeg\n\nThe main deck.");
    EXPECT_FALSE(WinIsWindowEnabled(back)) << "the panel asked for twice was one step";

    // More panels than the history holds: Back reaches only the newest.
    const std::size_t shown = pm::helpWindowHistoryLength + 5;
    for (std::size_t i = 0; i < shown; ++i)
        display(i % 2 ? 4011 : 4010);
    std::size_t backs = 0;
    // The button is checked before each click, since a disabled one changes nothing and the wait
    // would be in vain. The limit on backs stops the loop if the history never runs out.
    while (WinIsWindowEnabled(back) && backs <= shown && clickBack())
        ++backs;
    // With a length of 20, for example, 25 panels would be displayed, the five oldest steps would
    // go, and Back would work 20 times.
    EXPECT_EQ(backs, pm::helpWindowHistoryLength);
}

}  // namespace
