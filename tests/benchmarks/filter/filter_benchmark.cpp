// The filter on the generated catalogue of 65,535 entries, against the same
// program's plain re-sort of those entries, interleaved in one run: from a
// key to the view drawn again (the key posted to the Filter line's entry and
// handled by the program's own procedures, then everything the change makes
// the Qt back end draw, and a grab of the main window, which paints it).
// The baseline is the re-sort the sort dialog or a column title posts
// (by Name to by Piracy Class and back), with every entry shown, drawn and
// grabbed the same way. Qt's offscreen platform draws. The keys type a word
// and take it back, so that every key filters all 65,535 entries anew; the
// figures come for all keys and for the letters and the Backspaces apart.
// Run by hand:
//   build/tests/benchmarks/filter/filter_benchmark [rounds]
// ctest only checks that it runs (one round); it judges no figure.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QPixmap>
#include <QWidget>

#include "app/startup.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/details_view.h"
#include "catalog/filter_line.h"
#include "catalog/sort_columns.h"
#include "catalog/sort_orders.h"
#include "platform/pm/pm.h"
#include "platform/qt/qt_backend.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"
#include "tests/benchmarks/catalog/generated_catalogue.h"
#include "tests/support/side_by_side.h"

namespace {

using Clock = std::chrono::steady_clock;

// The text of the Filter line goes "k", "kr", "kra", "krak", then back with
// Backspace, and again: never empty, so the line stays and every key filters.
struct Key {
    char c;  // 0: Backspace
};
const Key kKeys[] = {{'r'}, {'a'}, {'k'}, {0}, {0}, {0}};

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void Pump()
{
    QMSG msg;
    while (WinPeekMsg(hab, &msg, 0, 0, 0, PM_REMOVE))
        WinDispatchMsg(hab, &msg);
}

// What the change made the back end draw, and the window painted.
void Repaint()
{
    pmqt::QtBackend* backend = pmqt::runningQtBackend();
    backend->flush();
    QPixmap picture = backend->widgetOf(mainFrame)->window()->grab();
    if (picture.isNull())
        std::fprintf(stderr, "filter_benchmark: nothing drawn\n");
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

HWND filterField()
{
    return WinWindowFromID(mainClient, ID_FILTERFIELD);
}

void PostKey(const Key& key)
{
    if (key.c)
        WinPostMsg(filterField(), WM_CHAR, MPFROM2SHORT(KC_CHAR, 1),
                   MPFROM2SHORT(static_cast<UCHAR>(key.c), 0));
    else
        WinPostMsg(filterField(), WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_BACKSPACE));
}

double FilterKey(const Key& key)
{
    const Clock::time_point start = Clock::now();
    PostKey(key);
    Pump();
    Repaint();
    return MsSince(start);
}

// Every entry shown, as without a filter; then the re-sort, measured.
double PlainResort()
{
    WinSendMsg(detailsView, CM_FILTER, 0, 0);
    Repaint();
    const Clock::time_point start = Clock::now();
    ChooseSortOrder(detailsView, sortOrder == 'A' ? 'B' : 'A');
    Pump();
    Repaint();
    const double ms = MsSince(start);
    FilterTextChanged();  // the filter as the Filter line holds it, again
    Repaint();
    return ms;
}

bool StartProgram(const std::string& dataFile)
{
    PmBindExecutableResources(&BrinekegResources());
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    if (!hab || !hmq || !LoadStartupResources())
        return false;
    sortOrder = 'A';
    windowRect = RECTL{0, 0, 1024, 768};
    ULONG flags = FCF_STANDARD;
    mainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, appName, appName, WS_VISIBLE, NULLHANDLE,
                                   ID_MAINWINDOW, &mainClient);
    detailsView =
        WinCreateWindow(mainClient, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_AUTOPOSITION | CCS_READONLY, 0, 0,
                        0, 0, mainClient, HWND_TOP, ID_DETAILSVIEW, nullptr, nullptr);
    descriptionPane = WinCreateWindow(mainClient, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 0, 0,
                                      detailsView, HWND_TOP, ID_DESCRIPTIONPANE, nullptr, nullptr);
    WinSetWindowPos(mainFrame, HWND_TOP, 0, 0, 1024, 768, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    if (!mainFrame || !SetupDetailsView(detailsView))
        return false;
    MarkSortColumn(detailsView);
    if (!LoadCatalog(dataFile.c_str()) || entryCount != GENERATED_ENTRIES)
        return false;
    ShowFilterLine();  // Display > Filter...
    PostKey({'k'});
    Pump();
    Repaint();
    return filterField() != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 61;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-filter-XXXXXX").string();
    const std::string directory = mkdtemp(pattern.data());
    setenv("HOME", directory.c_str(), 1);  // no profile of the user's
    setenv("XDG_CONFIG_HOME", (directory + "/config").c_str(), 1);
    const std::string dataFile = directory + "/PIRATE.DAT";
    std::ofstream(dataFile, std::ios::binary) << GeneratedCatalogue();
    if (!StartProgram(dataFile)) {
        std::fprintf(stderr, "filter_benchmark: the program did not start on %s\n", dataFile.c_str());
        return 1;
    }

    side_by_side::Pair all{
        "65,535 entries: a key to the repainted view", "Filter line, one key", "plain re-sort", 1.0, {}, {}};
    side_by_side::Pair letters{
        "  of them a letter typed", "Filter line, a letter", "plain re-sort", 1.0, {}, {}};
    side_by_side::Pair backspaces{
        "  of them a Backspace", "Filter line, Backspace", "plain re-sort", 1.0, {}, {}};
    const std::string loadBefore = LoadAverage();
    for (int round = 0; round < rounds; ++round) {
        const Key& key = kKeys[static_cast<std::size_t>(round) % std::size(kKeys)];
        double program = 0;
        double baseline = 0;
        if (side_by_side::ProgramFirst(round)) {
            program = FilterKey(key);
            baseline = PlainResort();
        } else {
            baseline = PlainResort();
            program = FilterKey(key);
        }
        for (side_by_side::Pair* pair : {&all, key.c ? &letters : &backspaces}) {
            pair->programMs.push_back(program);
            pair->baselineMs.push_back(baseline);
        }
    }
    const std::string loadAfter = LoadAverage();
    char title[128] = {};
    WinQueryWindowText(mainFrame, sizeof title, title);
    std::printf("load average before: %s, after: %s; %d rounds; title at the end: \"%s\"\n",
                loadBefore.c_str(), loadAfter.c_str(), rounds, title);
    side_by_side::PrintHeader();
    side_by_side::Print(all);
    side_by_side::Print(letters);
    side_by_side::Print(backspaces);

    FreeAllRecords(detailsView);
    std::filesystem::remove_all(directory);
    return 0;
}
