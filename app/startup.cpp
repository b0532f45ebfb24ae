// Start-up in its fixed order, the message loop, and shutdown.
#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/data_folder_check.h"
#include "app/export_command.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/startup_boxes.h"
#include "catalog/catalog_read_ahead.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/details_view.h"
#include "catalog/sort_columns.h"
#include "platform/base/atomic_file.h"
#include "platform/base/instance_lock.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "platform/pm/session_end.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {
constexpr LONG kQueueSize = 100;
constexpr ULONG kStartupBeepHz = 100;
constexpr ULONG kStartupBeepMs = 60;

// Held from before the data file is read until the program ends: no second
// instance writes the same file.
base::InstanceLock dataFileLock;
constexpr unsigned kDataFolderMode = 0700;

void reportFailure(const char* why)
{
    std::fprintf(stderr, "brinekeg: %s\n", why);
}

void beep()
{
    DosBeep(kStartupBeepHz, kStartupBeepMs);
}

// A path that does not fit is refused rather than cut: a cut path names
// another file, which a later save would overwrite. A desktop start's folder
// is made on first use.
bool takeDataFilePath(const CommandLine& line)
{
    if (!line.dataFile && !line.desktop)
        return true;  // the default name in the current folder
    std::string folder;
    std::string path;
    if (line.dataFile) {
        path = line.dataFile;
    } else {
        folder = DesktopDataFolder();
        if (folder.empty()) {
            reportFailure("there is no home folder for the desktop's catalogue");
            return false;
        }
        path = folder + '/' + dataFilePath;  // dataFilePath still holds the default name
    }
    if (path.size() >= static_cast<size_t>(kDataFilePathSize)) {
        reportFailure("the data file's path is too long (259 characters at most)");
        return false;
    }
    if (!folder.empty() && !base::makeDirectories(folder, kDataFolderMode)) {
        std::fprintf(stderr, "brinekeg: cannot create the folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::strcpy(dataFilePath, path.c_str());
    return true;
}

// Ends a run whose command line asks only for text; nullopt to start.
std::optional<int> answerCommandLine(const CommandLine& line)
{
    switch (line.action) {
    case CommandLineAction::ShowHelp:
        PrintUsage(stdout);
        return kExitOk;
    case CommandLineAction::ShowVersion:
        PrintVersion(stdout);
        return kExitOk;
    case CommandLineAction::Refuse:
        std::fprintf(stderr, "brinekeg: %s\n", line.problem.c_str());
        PrintUsage(stderr);
        return kExitBadArguments;
    case CommandLineAction::Run:
    case CommandLineAction::ExportCsv:
        break;
    }
    return std::nullopt;
}

bool createMainWindow()
{
    ULONG flags = FCF_STANDARD;
    mainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, appName, appName, WS_VISIBLE, NULLHANDLE,
                                   ID_MAINWINDOW, &mainClient);
    return mainFrame != 0;
}

void createHelpInstance()
{
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = PmHelpTableFromId(HELPTABLE_MAIN);
    init.hmodHelpTableModule = NULLHANDLE;
    init.pszHelpWindowTitle = "Brinekeg Help";
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = "Brinekeg.HLP";
    helpInstance = WinCreateHelpInstance(hab, &init);
    if (helpInstance && init.ulReturnCode != 0) {
        WinDestroyHelpInstance(helpInstance);
        helpInstance = 0;
    }
    if (!helpInstance)
        ShowMessage(MSG_NO_HELP, MB_ICONEXCLAMATION);
}

void createChildren()
{
    detailsView =
        WinCreateWindow(mainClient, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_AUTOPOSITION | CCS_READONLY, 0, 0,
                        0, 0, mainClient, HWND_TOP, ID_DETAILSVIEW, nullptr, nullptr);
    descriptionPane = WinCreateWindow(mainClient, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 0, 0,
                                      detailsView, HWND_TOP, ID_DESCRIPTIONPANE, nullptr, nullptr);
}

// Another instance on the same data file is told so and this one ends
// before it reads anything; where no lock can be had at all, no one can
// write the file either, and the program goes on.
bool lockDataFile()
{
    if (base::lockInstance(dataFileLock, dataFilePath) != base::LockOutcome::HeldByOther)
        return true;
    const std::string detail = std::string(dataFilePath) + ": in use by another Brinekeg";
    std::fprintf(stderr, "brinekeg: %s\n", detail.c_str());
    ShowStartupBox(StartupBox::DataFileInUse, detail, HWND_DESKTOP);
    return false;
}

// Until start-up has finished the main window takes no input: no message
// loop runs but those of start-up's boxes, and each box (shown by
// ShowMessage, owned by the focus window) is modal to the main frame, which
// it disables while it is up, and stands above it.
void holdInputUntilStarted()
{
    WinSetFocus(HWND_DESKTOP, mainFrame);
}

void takeInput()
{
    WinSetFocus(HWND_DESKTOP, detailsView);
}

// A data file that is not there yet is written at Exit: a folder that
// cannot take it is said now, before the user's work, not then.
void warnIfDataFileCannotBeMade()
{
    const std::optional<std::string> why = WhyDataFileCannotBeMade(dataFilePath);
    if (!why)
        return;
    std::fprintf(stderr, "brinekeg: %s\n", why->c_str());
    ShowStartupBox(StartupBox::DataFolderUnusable, *why, mainFrame);
}

// Says why the catalogue could not be read: a file that is there but
// unreadable in a box of its own, anything else with message 2.
void reportFailedLoad()
{
    const DataFileProblem& problem = LastDataFileProblem();
    if (problem.trouble == DataFileTrouble::Unreadable)
        ShowStartupBox(StartupBox::DataFileUnreadable, problem.text, mainFrame);
    else
        ShowMessage(MSG_DATA_FILE_CORRUPTED, MB_ICONEXCLAMATION);
    std::fprintf(stderr, "brinekeg: %s\n",
                 problem.text.empty() ? "cannot read the data file" : problem.text.c_str());
}

void showMainWindow()
{
    WinSetWindowPos(mainFrame, HWND_TOP, windowRect.xLeft, windowRect.yBottom,
                    windowRect.xRight - windowRect.xLeft, windowRect.yTop - windowRect.yBottom,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

void runMessageLoop()
{
    QMSG msg;
    while (WinGetMsg(hab, &msg, 0, 0, 0))
        WinDispatchMsg(hab, &msg);
}
}  // namespace

void ReleaseDataFile()
{
    base::unlockInstance(dataFileLock);
}

void ShutdownApp()
{
    FinishReadingAhead();
    PmStopWatchingSessionEnd();
    ReleaseDataFile();
    if (helpInstance)
        WinDestroyHelpInstance(helpInstance);
    helpInstance = 0;
    if (appPointer)
        WinDestroyPointer(appPointer);
    appPointer = 0;
    if (hmq)
        WinDestroyMsgQueue(hmq);
    hmq = 0;
    if (hab)
        WinTerminate(hab);
    hab = 0;
}

void AbortStartup()
{
    beep();
    ShutdownApp();
}

int RunBrinekeg(int argc, char** argv)
{
    // Before the display: --help and --version need none.
    const CommandLine line = ParseCommandLine(argc, argv);
    if (std::optional<int> status = answerCommandLine(line))
        return *status;

    PmBindExecutableResources(&BrinekegResources());
    if (line.action == CommandLineAction::ExportCsv)
        return RunExportCsv(line);  // only reads the data file: no display

    hab = WinInitialize(0);
    if (!hab) {
        beep();
        reportFailure(PmInitializeFailureReason());
        return kExitStartupFailed;
    }
    hmq = WinCreateMsgQueue(hab, kQueueSize);
    if (!hmq) {
        beep();
        reportFailure("cannot create its message queue");
        WinTerminate(hab);
        return kExitStartupFailed;
    }
    if (!LoadStartupResources()) {
        reportFailure("cannot load its own resources");
        AbortStartup();
        return kExitStartupFailed;
    }
    if (!takeDataFilePath(line)) {
        ShutdownApp();
        return kExitBadArguments;
    }
    ResetClosing();
    if (!lockDataFile()) {
        ShutdownApp();
        return kExitStartupFailed;
    }
    // While the window is made, the file is read on a thread of its own.
    StartReadingAhead(dataFilePath);
    if (!createMainWindow()) {
        reportFailure("cannot create its main window");
        AbortStartup();
        return kExitStartupFailed;
    }
    holdInputUntilStarted();
    if (!PmWatchSessionEnd(mainClient, UM_SESSIONEND))
        reportFailure("cannot watch for the end of the session; SIGTERM and SIGHUP will not save");
    createHelpInstance();
    createChildren();
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, mainFrame);
    showMainWindow();
    if (!SetupDetailsView(detailsView)) {
        reportFailure("cannot set up the catalogue view");
        AbortStartup();
        return kExitStartupFailed;
    }
    MarkSortColumn(detailsView);
    WinSetFocus(HWND_DESKTOP, detailsView);
    // A file that needs a message (missing, damaged) is read again by
    // LoadCatalog, which shows it.
    if (!TakeReadAhead(detailsView) && !LoadCatalog(dataFilePath)) {
        // LoadCatalog has already said what it found, if it found anything.
        reportFailedLoad();
        AbortStartup();
        return kExitStartupFailed;
    }
    SetCatalogueLoaded();
    warnIfDataFileCannotBeMade();
    UpdateMenuState();
    takeInput();
    WinPostMsg(mainClient, UM_DRIVEPROBLEMS, 0, 0);
    runMessageLoop();
    ShutdownApp();
    return ClosingExitStatus();
}
