// The load and the save of a catalogue of 65,535 entries as a user's run
// meets them: every sample in a process of its own, so that the load pays
// for its first allocations and finds no heap that an earlier load freed.
// Each figure stands beside its baseline, measured in turns in the same run:
// - LoadCatalog of a file in random order, and of the same entries as
//   SaveCatalog leaves them (sorted), against reading the file's lines with
//   std::getline, each in a fresh process;
// - SaveCatalog of the loaded catalogue against writing the same bytes to a
//   new file and flushing them (write + fsync);
// - for reference, no goal: writing once to each page of as much fresh
//   memory as the loaded entries and their records fill, against getline.
//   What a first load cannot go below, whatever its parsing and sorting cost.
// Run by hand:  build/tests/benchmarks/catalog/fresh_process_benchmark [rounds]
// One sample by hand (for a profiler):  ... --child generate FILE, then
// ... --child load FILE (or getline FILE, save FILE NEWFILE, write FILE NEWFILE,
// touch BYTES).
// It measures and prints; it passes no judgement.
#include <fcntl.h>
#include <sys/mman.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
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

// The bytes of fresh memory that the loaded entries and their records fill,
// leaving out the container's own few bytes per record.
std::size_t LoadedBytes()
{
    return GENERATED_ENTRIES * (sizeof(SoftwareEntry) + sizeof(CatalogRecord));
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
    if (mode == "generate" && argc == 4) {
        std::ofstream(argv[3], std::ios::binary) << GeneratedCatalogue();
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
    } else {
        Die("unknown child mode");
    }
    std::printf("%.6f\n", ms);
    return 0;
}

// --- The driver -----------------------------------------------------------

std::string self;

// Runs one sample in a fresh process and returns its milliseconds.
double Sample(const std::string& arguments)
{
    const std::string command = "'" + self + "' --child " + arguments;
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

struct Side {
    std::string arguments;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argc, argv);
    }
    const int rounds = argc >= 2 ? std::atoi(argv[1]) : 21;
    if (rounds < 1) {
        Die("usage: fresh_process_benchmark [rounds]");
    }
    self = std::filesystem::canonical("/proc/self/exe").string();
    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-fresh-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        Die("no scratch folder");
    }
    const std::string folder = pattern;
    const std::string random = folder + "/RANDOM.DAT";
    const std::string sorted = folder + "/SORTED.DAT";
    const std::string saved = folder + "/SAVED.DAT";
    const std::string written = folder + "/WRITTEN.DAT";
    std::ofstream(random, std::ios::binary) << GeneratedCatalogue();
    Sample("sort " + random + " " + sorted);

    struct Row {
        side_by_side::Pair pair;
        std::string program, baseline;  // child arguments
    };
    std::vector<Row> rows = {
        {{"Load, file in random order, fresh process", "LoadCatalog", "getline", 3.0, {}, {}},
         "load " + random,
         "getline " + random},
        {{"Load, saved (sorted) file, fresh process", "LoadCatalog", "getline", 2.0, {}, {}},
         "load " + sorted,
         "getline " + sorted},
        {{"Save, atomically", "SaveCatalog", "write+fsync", 3.0, {}, {}},
         "save " + sorted + " " + saved,
         "write " + sorted + " " + written},
        {{"Fresh memory a load fills, touched once", "touch " + std::to_string(LoadedBytes() >> 20) + " MiB",
          "getline", 0, {}, {}},
         "touch " + std::to_string(LoadedBytes()),
         "getline " + sorted},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            if (side_by_side::ProgramFirst(round)) {
                row.pair.programMs.push_back(Sample(row.program));
                row.pair.baselineMs.push_back(Sample(row.baseline));
            } else {
                row.pair.baselineMs.push_back(Sample(row.baseline));
                row.pair.programMs.push_back(Sample(row.program));
            }
        }
    }
    std::printf("%d entries, %ju bytes; every sample a fresh process\n", static_cast<int>(GENERATED_ENTRIES),
                static_cast<std::uintmax_t>(std::filesystem::file_size(random)));
    side_by_side::PrintHeader();
    for (const Row& row : rows) {
        side_by_side::Print(row.pair);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
