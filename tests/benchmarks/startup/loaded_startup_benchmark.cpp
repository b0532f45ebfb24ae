// Start-up with the largest catalogue: the program with 65,535 entries
// against the same program with an empty catalogue, each from just before
// its fork and exec to the first event it answers (the ping sent when its
// main window is mapped, which it answers only once its start-up, the load
// included, is done and its message loop waits). The catalogue's file is
// the one the load benchmark generates (random names), in random order and
// as the program's save leaves it; every sample a fresh process on the benchmark's own X server, the
// sides in turns in one run.
// Run by hand:  build/tests/benchmarks/startup/loaded_startup_benchmark [rounds] [--before OTHER-PROGRAM]
// With --before, OTHER-PROGRAM (the program as built from an earlier
// commit) is started the same ways in the same rounds, and its rows are
// printed beside this build's.
// It measures and prints; it passes no judgement. Without Xvfb it measures
// nothing and ends with status 77.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Runs the load benchmark's child to make or sort the catalogue's file:
// "generate FILE" or "sort FILE SAVED", the latter loading and saving it as
// the program does.
void RunCatalogueChild(const std::string& arguments)
{
    const std::string command = "'" FRESH_PROCESS_BENCHMARK "' --child " + arguments + " > /dev/null";
    if (std::system(command.c_str()) != 0)
        Die("cannot make the catalogue: " + arguments);
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sides of one build: its program on the two catalogues and on the empty one.
struct Build {
    Side random, saved, empty;
    std::vector<double> randomMs, savedMs, emptyMs;
};

Build MakeBuild(const char* name, const std::string& program, const std::string& display,
                const std::string& randomFile, const std::string& savedFile)
{
    const std::string root = startup_benchmark::scratch + "/" + name;
    std::filesystem::create_directories(root);
    return {MakeSide("random", program, "Brinekeg", root, display, randomFile),
            MakeSide("saved", program, "Brinekeg", root, display, savedFile),
            MakeSide("empty", program, "Brinekeg", root, display),
            {},
            {},
            {}};
}

void PrintBuild(const Build& build, const char* which)
{
    const std::string suffix = which[0] ? std::string(" (") + which + ")" : "";
    side_by_side::Pair random{"Start, 65,535 entries in random order" + suffix, "65,535 entries",
                              "empty catalogue", 1.3, build.randomMs, build.emptyMs};
    side_by_side::Pair saved{"Start, 65,535 entries as saved" + suffix, "65,535 entries", "empty catalogue",
                             1.3, build.savedMs, build.emptyMs};
    side_by_side::Print(random);
    side_by_side::Print(saved);
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 21;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) {
            before = std::filesystem::canonical(argv[++i]).string();
        } else {
            rounds = std::atoi(argv[i]);
        }
    }
    if (rounds < 1)
        Die("usage: loaded_startup_benchmark [rounds] [--before OTHER-PROGRAM]");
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

    startup_benchmark::MakeScratch("brinekeg-loaded");
    RunCatalogueChild("generate " + startup_benchmark::scratch + "/RANDOM.DAT");
    RunCatalogueChild("sort " + startup_benchmark::scratch + "/RANDOM.DAT " + startup_benchmark::scratch +
                      "/SAVED.DAT");
    const std::string randomFile = Contents(startup_benchmark::scratch + "/RANDOM.DAT");
    const std::string savedFile = Contents(startup_benchmark::scratch + "/SAVED.DAT");
    std::vector<Build> builds;
    builds.push_back(MakeBuild("after", BRINEKEG_PROGRAM, server.display(), randomFile, savedFile));
    if (!before.empty())
        builds.push_back(MakeBuild("before", before, server.display(), randomFile, savedFile));

    // Not counted: each side's first start finds its profile and caches empty.
    for (Build& build : builds) {
        for (const Side* side : {&build.random, &build.saved, &build.empty})
            Sample(watch, *side);
    }
    const std::string loadBefore = startup_benchmark::LoadAverage();
    for (int round = 0; round < rounds; ++round) {
        struct Turn {
            const Side* side;
            std::vector<double>* ms;
        };
        std::vector<Turn> turns;
        for (Build& build : builds) {
            turns.push_back({&build.random, &build.randomMs});
            turns.push_back({&build.saved, &build.savedMs});
            turns.push_back({&build.empty, &build.emptyMs});
        }
        std::rotate(turns.begin(), turns.begin() + (round % turns.size()), turns.end());
        for (const Turn& turn : turns)
            turn.ms->push_back(Sample(watch, *turn.side));
    }
    std::printf("every sample a fresh process on a private X server (Xvfb %s), from fork to the answer of a "
                "ping sent when the main window is mapped; %d rounds after one warm-up start of each\n",
                server.display().c_str(), rounds);
    std::printf("load average before the run %s, after it %s\n", loadBefore.c_str(),
                startup_benchmark::LoadAverage().c_str());
    if (!before.empty())
        std::printf("before: %s\n", before.c_str());
    side_by_side::PrintHeader();
    if (builds.size() > 1)
        PrintBuild(builds[1], "before");
    PrintBuild(builds[0], "");
    std::filesystem::remove_all(startup_benchmark::scratch);
    return 0;
}
