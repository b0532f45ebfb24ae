// The two sides of a start-up benchmark run: where each program is started
// (a scratch folder of its own with its home, XDG folders and data file),
// and one timed start of it on the benchmark's X server, from just before
// its fork and exec to the answer of the ping sent when its main window is
// mapped. Shared by the start-up benchmarks.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/benchmarks/startup/window_watch.h"

namespace startup_benchmark {

// The smallest file the program reads as an empty catalogue: the signature,
// the version and no entries.
constexpr const char* kEmptyCatalogue = "BRINEKEG\r\n%VERSION=1.10\r\n%NUMENTRYS=0\r\n";

// The scratch folder of the run, removed when the run fails as well.
extern std::string scratch;

// Makes the run's scratch folder under the system's temporary folder, its
// name starting with prefix; dies when it cannot.
void MakeScratch(const std::string& prefix);

// Says what went wrong, removes the scratch folder and ends with status 2.
[[noreturn]] void Die(const std::string& what);

// What is started, and where.
struct Side {
    const char* name;        // for the report
    std::string executable;
    std::string title;       // of its main window
    std::string folder;      // its scratch folder
    std::vector<std::string> environment;
};

// Its folders (home, config, data, cache, state, runtime, and "run", the
// current folder, holding catalogue as PIRATE.DAT) and its environment.
Side MakeSide(const char* name, std::string executable, std::string title, const std::string& root,
              const std::string& display, const std::string& catalogue = kEmptyCatalogue);

// One start of the side, in milliseconds from before the fork to the
// answer; the window is then closed, and the side must end with status 0.
double Sample(WindowWatch& watch, const Side& side);

// The load average as the kernel gives it, for the report.
std::string LoadAverage();

}  // namespace startup_benchmark
