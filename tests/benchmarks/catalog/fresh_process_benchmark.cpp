// The load and the save of a catalogue of 65,535 entries as a user's run
// meets them: every sample in a process of its own, so that the load pays
// for its first allocations and finds no heap that an earlier load freed.
// Each figure stands beside its baseline, measured in turns in the same run:
// - LoadCatalog of a file in random order, and of the same entries as
//   SaveCatalog leaves them (sorted), against reading the file's lines with
//   std::getline, each in a fresh process; on two kinds of file, one of
//   random names and one whose names share long prefixes in runs (ties of
//   the leading sort key that only the whole names settle);
// - SaveCatalog of the loaded catalogue against writing the same bytes to a
//   new file and flushing them (write + fsync);
// - the anonymous memory a load of the saved file adds, per entry, against
//   the file's own bytes per entry;
// - for reference, no goal: writing once to each page of as much fresh
//   memory as a load adds (measured once before the rounds), against
//   getline. What a first load cannot go below, whatever its parsing and
//   sorting cost.
// Run by hand:  build/tests/benchmarks/catalog/fresh_process_benchmark [rounds] [--before OTHER]
// With --before, OTHER (this benchmark as built from an earlier commit) loads
// the same files as a third side in every round, and the load rows are
// printed for both builds, each against the getline samples of its round.
// One sample by hand (for a profiler):  ... --child generate FILE [prefixes], then
// ... --child load FILE (or getline FILE, save FILE NEWFILE, write FILE NEWFILE,
// touch BYTES; anonymous FILE prints the bytes of anonymous memory a load adds).
// It measures and prints; it passes no judgement.
#include <fcntl.h>
#include <sys/mman.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "tests/benchmarks/catalog/benchmark_startup.h"
#include "tests/benchmarks/catalog/generated_catalogue.h"
#include "tests/support/side_by_side.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fresh_process_benchmark: %s\n", what);
    std::exit(2);
}

// --- One sample, in the child process -------------------------------------

double GetlineLines(const char* path)
{
    const Clock::time_point start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        ++lines;
    }
    const double ms = MsSince(start);
    if (lines == 0) {
        Die("no lines read");
    }
    return ms;
}

void LoadOrDie(const char* path)
{
    if (!LoadCatalog(path) || entryCount != GENERATED_ENTRIES) {
        Die("the generated catalogue did not load");
    }
}

double Load(const char* path)
{
    StartCatalogueProgram();
    const Clock::time_point start = Clock::now();
    LoadOrDie(path);
    return MsSince(start);
}

double Save(const char* from, const char* to)
{
    StartCatalogueProgram();
    LoadOrDie(from);
    const Clock::time_point start = Clock::now();
    if (SaveCatalog(to, detailsView) != 0) {
        Die("SaveCatalog failed");
    }
    return MsSince(start);
}

// As a load meets fresh memory: one fault at the first write to each page.
double TouchFreshMemory(std::size_t bytes)
{
    const Clock::time_point start = Clock::now();
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        Die("no memory to touch");
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto* bytesAt = static_cast<volatile unsigned char*>(memory);
    for (std::size_t at = 0; at < bytes; at += page) {
        bytesAt[at] = 1;
    }
    return MsSince(start);
}

// The process's anonymous resident memory, in bytes, as the kernel counts it.
double RssAnonymous()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::strtod(line.c_str() + std::strlen("RssAnon:"), nullptr) * 1024;
        }
    }
    Die("no RssAnon in /proc/self/status");
}

// What a load of path adds to the anonymous memory the process holds.
double AnonymousBytesOfLoad(const char* path)
{
    StartCatalogueProgram();
    const double before = RssAnonymous();
    LoadOrDie(path);
    return RssAnonymous() - before;
}

double WriteAndFlush(const char* from, const char* to)
{
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string content = bytes.str();
    const Clock::time_point start = Clock::now();
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
        Die("the baseline could not write");
    }
    return MsSince(start);
}

int Child(int argc, char** argv)
{
    const std::string mode = argv[2];
    double ms = 0;
    if (mode == "generate" && (argc == 4 || argc == 5)) {
        const GeneratedNames names = argc == 5 && std::strcmp(argv[4], "prefixes") == 0
                                         ? GeneratedNames::LongPrefixes
                                         : GeneratedNames::Random;
        std::ofstream(argv[3], std::ios::binary) << GeneratedCatalogue(names);
    } else if (mode == "getline" && argc == 4) {
        ms = GetlineLines(argv[3]);
    } else if (mode == "load" && argc == 4) {
        ms = Load(argv[3]);
    } else if (mode == "save" && argc == 5) {
        ms = Save(argv[3], argv[4]);
    } else if (mode == "write" && argc == 5) {
        ms = WriteAndFlush(argv[3], argv[4]);
    } else if (mode == "touch" && argc == 4) {
        ms = TouchFreshMemory(std::strtoull(argv[3], nullptr, 10));
    } else if (mode == "sort" && argc == 5) {
        ms = Save(argv[3], argv[4]);
    } else if (mode == "anonymous" && argc == 4) {
        ms = AnonymousBytesOfLoad(argv[3]);  // bytes, not milliseconds
    } else {
        Die("unknown child mode");
    }
    std::printf("%.6f\n", ms);
    return 0;
}

// --- The driver -----------------------------------------------------------

std::string self;

// Runs one sample of program (a build of this benchmark) in a fresh process
// and returns its milliseconds.
double Sample(const std::string& program, const std::string& arguments)
{
    const std::string command = "'" + program + "' --child " + arguments;
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child) {
        Die("cannot start a child");
    }
    double ms = -1;
    if (std::fscanf(child, "%lf", &ms) != 1) {
        ms = -1;
    }
    if (::pclose(child) != 0 || ms < 0) {
        Die(("a child failed: " + arguments).c_str());
    }
    return ms;
}

double Sample(const std::string& arguments)
{
    return Sample(self, arguments);
}

// One row: the program's side and its baseline, and for a load row, when an
// earlier build is given, that build's load of the same file.
struct Row {
    side_by_side::Pair pair;
    std::string program, baseline;  // child arguments
    bool loads = false;             // the earlier build runs it too
    std::vector<double> beforeMs;
    // For a row of memory: what each sample of a child is divided by, and
    // the baseline, a figure of the file rather than a child's sample.
    double perSample = 1;
    double fixedBaseline = 0;
};

// The sides of one round in turns: each round starts with another side, so
// that no side always finds the caches as the same other side left them.
void RunRound(Row& row, int round, const std::string& before)
{
    enum Which { Program, Baseline, Before };
    std::vector<Which> sides = {Program, Baseline};
    if (row.loads && !before.empty()) {
        sides.push_back(Before);
    }
    std::rotate(sides.begin(), sides.begin() + (round % sides.size()), sides.end());
    for (Which side : sides) {
        switch (side) {
        case Program:
            row.pair.programMs.push_back(Sample(row.program) / row.perSample);
            break;
        case Baseline:
            row.pair.baselineMs.push_back(row.fixedBaseline > 0 ? row.fixedBaseline : Sample(row.baseline));
            break;
        case Before:
            row.beforeMs.push_back(Sample(before, row.program) / row.perSample);
            break;
        }
    }
}

// The load average as the kernel gives it, for the report.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argc, argv);
    }
    int rounds = 21;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) {
            before = std::filesystem::canonical(argv[++i]).string();
        } else {
            rounds = std::atoi(argv[i]);
        }
    }
    if (rounds < 1) {
        Die("usage: fresh_process_benchmark [rounds] [--before OTHER-BUILD]");
    }
    self = std::filesystem::canonical("/proc/self/exe").string();
    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-fresh-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        Die("no scratch folder");
    }
    const std::string folder = pattern;
    const std::string random = folder + "/RANDOM.DAT";
    const std::string sorted = folder + "/SORTED.DAT";
    const std::string prefixes = folder + "/PREFIXES.DAT";
    const std::string prefixesSorted = folder + "/PREFIXES-SORTED.DAT";
    const std::string saved = folder + "/SAVED.DAT";
    const std::string written = folder + "/WRITTEN.DAT";
    const std::string randomBytes = GeneratedCatalogue(GeneratedNames::Random);
    const std::string prefixBytes = GeneratedCatalogue(GeneratedNames::LongPrefixes);
    std::ofstream(random, std::ios::binary) << randomBytes;
    std::ofstream(prefixes, std::ios::binary) << prefixBytes;
    Sample("sort " + random + " " + sorted);
    Sample("sort " + prefixes + " " + prefixesSorted);

    // The fresh memory a load adds, once, for the reference row.
    const auto loadedBytes = static_cast<std::size_t>(Sample("anonymous " + sorted));
    const double entries = static_cast<double>(GENERATED_ENTRIES);
    const double fileBytesPerEntry = static_cast<double>(std::filesystem::file_size(sorted)) / entries;
    auto load = [](const char* work, double goal, const std::string& file) {
        return Row{{work, "LoadCatalog", "getline", goal, {}, {}}, "load " + file, "getline " + file, true, {}};
    };
    std::vector<Row> rows = {
        load("Load, random names, random order", 3.0, random),
        load("Load, random names, saved order", 2.0, sorted),
        load("Load, long prefixes, random order", 3.0, prefixes),
        load("Load, long prefixes, saved order", 2.0, prefixesSorted),
        {{"Save, atomically", "SaveCatalog", "write+fsync", 3.0, {}, {}},
         "save " + sorted + " " + saved,
         "write " + sorted + " " + written,
         false,
         {}},
        {{"Anonymous memory of a load, saved order", "bytes/entry", "file bytes/entry", 1.5, {}, {}},
         "anonymous " + sorted,
         "",
         true,
         {},
         entries,
         fileBytesPerEntry},
        {{"Fresh memory a load fills, touched once", "touch " + std::to_string(loadedBytes >> 20) + " MiB",
          "getline", 0, {}, {}},
         "touch " + std::to_string(loadedBytes),
         "getline " + sorted,
         false,
         {}},
    };
    const std::string loadBefore = LoadAverage();
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            RunRound(row, round, before);
        }
    }
    const SharedPrefixes randomShared = SharedPrefixesOf(randomBytes);
    const SharedPrefixes prefixShared = SharedPrefixesOf(prefixBytes);
    std::printf("%d entries, %zu bytes (random names) and %zu bytes (long prefixes); every sample a fresh process\n",
                static_cast<int>(GENERATED_ENTRIES), randomBytes.size(), prefixBytes.size());
    std::printf("entries sharing their first 8 folded name bytes: random names %.0f %% (runs up to %zu), "
                "long prefixes %.0f %% (runs up to %zu)\n",
                100 * randomShared.share, randomShared.longestRun, 100 * prefixShared.share,
                prefixShared.longestRun);
    std::printf("load average before the run %s, after it %s\n", loadBefore.c_str(), LoadAverage().c_str());
    if (!before.empty()) {
        std::printf("before: %s\n", before.c_str());
    }
    std::printf("(the anonymous memory row is in bytes per entry, not ms: the program's RssAnon after a load, "
                "less before it, and the saved file's bytes, %.1f per entry)\n",
                fileBytesPerEntry);
    side_by_side::PrintHeader();
    for (const Row& row : rows) {
        if (!row.beforeMs.empty()) {
            side_by_side::Pair earlier = row.pair;
            earlier.work += " (before)";
            earlier.program = "LoadCatalog before";
            earlier.programMs = row.beforeMs;
            side_by_side::Print(earlier);
        }
        side_by_side::Print(row.pair);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
