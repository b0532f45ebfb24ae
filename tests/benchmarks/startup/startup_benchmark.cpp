// Start-up as a user meets it: the program on an empty catalogue against a
// bare Qt Widgets program that shows one main window (bare_qt/), each from
// just before its fork and exec to the first event it answers. Every sample is a fresh process on the
// benchmark's own X server, the two sides in turns in one run, each with a
// home and XDG folders of its own in a scratch folder.
// "The first answered event": as soon as the side's main window is mapped,
// the benchmark sends it the window system's ping (_NET_WM_PING); the time
// runs until the answer comes back. Qt answers it from its event loop on the
// GUI thread, which in the program runs only once start-up is done and its
// message loop waits for input; a message box or any other window shown
// first ends the run with a failure instead of a figure. Then the window is
// closed as a window manager's close button does, and the side must end with
// status 0.
// Run by hand:  build/tests/benchmarks/startup/startup_benchmark [rounds]
// One side alone, for a profiler:  ... --only program|baseline [samples]
// It measures and prints; it passes no judgement. Without Xvfb it measures
// nothing and ends with status 77.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/benchmarks/startup/startup_sides.h"
#include "tests/benchmarks/startup/window_watch.h"
#include "tests/support/private_x_server.h"
#include "tests/support/side_by_side.h"

namespace {

using startup_benchmark::Die;
using startup_benchmark::MakeSide;
using startup_benchmark::Sample;
using startup_benchmark::Side;
using startup_benchmark::WindowWatch;
using testing_support::PrivateXServer;

constexpr int kSkipped = 77;

}  // namespace

int main(int argc, char** argv)
{
    const bool only = argc >= 3 && std::strcmp(argv[1], "--only") == 0;
    const int rounds = only ? (argc >= 4 ? std::atoi(argv[3]) : 21) : (argc >= 2 ? std::atoi(argv[1]) : 21);
    if (rounds < 1 || (only && std::strcmp(argv[2], "program") != 0 && std::strcmp(argv[2], "baseline") != 0))
        Die("usage: startup_benchmark [rounds] | --only program|baseline [samples]");
    if (!PrivateXServer::Installed()) {
        std::printf("Xvfb is not installed: nothing measured\n");
        return kSkipped;
    }
    PrivateXServer server;
    if (server.display().empty())
        Die(server.problem());
    WindowWatch watch(server.display());
    if (!watch.connected())
        Die("cannot connect to " + server.display());

    startup_benchmark::MakeScratch("brinekeg-startup");
    const Side program = MakeSide("program", BRINEKEG_PROGRAM, "Brinekeg", startup_benchmark::scratch, server.display());
    const Side baseline = MakeSide("baseline", BARE_QT_WINDOW, "Bare Qt main window", startup_benchmark::scratch,
                                   server.display());

    if (only) {
        const Side& side = std::strcmp(argv[2], "program") == 0 ? program : baseline;
        for (int i = 0; i < rounds; ++i)
            std::printf("%.3f\n", Sample(watch, side));
        std::filesystem::remove_all(startup_benchmark::scratch);
        return 0;
    }

    side_by_side::Pair pair{"Start-up to the first answered event", "brinekeg, empty catalogue",
                            "bare QMainWindow", 1.5, {}, {}};
    // Not counted: the first start of each finds its profile and the
    // caches of this run's home empty, and the binaries perhaps not yet read.
    Sample(watch, program);
    Sample(watch, baseline);
    for (int round = 0; round < rounds; ++round) {
        if (side_by_side::ProgramFirst(round)) {
            pair.programMs.push_back(Sample(watch, program));
            pair.baselineMs.push_back(Sample(watch, baseline));
        } else {
            pair.baselineMs.push_back(Sample(watch, baseline));
            pair.programMs.push_back(Sample(watch, program));
        }
    }
    std::printf("every sample a fresh process on a private X server (Xvfb %s), from fork to the answer of a "
                "ping sent when the main window is mapped; %d rounds after one warm-up start of each\n",
                server.display().c_str(), rounds);
    side_by_side::PrintHeader();
    side_by_side::Print(pair);
    std::filesystem::remove_all(startup_benchmark::scratch);
    return 0;
}
