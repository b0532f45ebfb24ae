// The catalogue with 65,535 entries, each figure beside its baseline, all in
// one process: later loads reuse the heap the earlier ones freed, so these
// figures are kinder than a user's start (fresh_process_benchmark measures
// that). Every
// figure comes for two files of the same entries: /0 in random order (the
// worst case: in view order the entries lie anywhere in memory), /1 in sort
// order, as SaveCatalog itself leaves the file.
// - LoadCatalog (read, parse, sorted insertion into the view) against
//   reading the same file's lines with std::getline;
// - SaveCatalog (new file, fsync, rename, directory fsync) against writing
//   the same bytes once and flushing them (fsync);
// - CM_SORTRECORD with CompareRecords for each order against std::sort of
//   the same keys, both from the same shuffled order;
// - the memory of the loaded catalogue, reported as counters beside the
//   bytes of its entries and records.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/sort_orders.h"
#include "platform/base/atomic_file.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"
#include "tests/benchmarks/catalog/benchmark_startup.h"
#include "tests/benchmarks/catalog/generated_catalogue.h"

namespace {

std::string directory;     // scratch folder for the files
std::string dataFiles[2];  // the generated catalogue: entries in random order, in sort order
std::string fileBytes;     // the first one's content

void StartUp()
{
    StartCatalogueProgram();

    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-bench-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    dataFiles[0] = directory + "/RANDOM.DAT";
    dataFiles[1] = directory + "/SORTED.DAT";
    fileBytes = GeneratedCatalogue();
    std::ofstream(dataFiles[0], std::ios::binary) << fileBytes;
}

std::vector<CatalogRecord*> Records()
{
    std::vector<CatalogRecord*> records;
    MRESULT r = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        records.push_back(AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(r))));
        r = WinSendMsg(detailsView, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
    }
    return records;
}

void ClearView()
{
    for (CatalogRecord* record : Records()) {
        delete record->entry;
    }
    WinSendMsg(detailsView, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
    entryCount = 0;
}

int loadedFile = -1;     // which of dataFiles the view holds
int loadGeneration = 0;  // counts the loads EnsureLoaded made

void EnsureLoaded(int file)
{
    if (loadedFile != file || entryCount != GENERATED_ENTRIES) {
        ClearView();
        if (!LoadCatalog(dataFiles[file].c_str()) || entryCount != GENERATED_ENTRIES) {
            std::fprintf(stderr, "the generated catalogue did not load\n");
            std::abort();
        }
        loadedFile = file;
        ++loadGeneration;
    }
}

// The second file: the first one as the program saves it, sorted by name.
void WriteSortedFile()
{
    sortOrder = 'A';
    EnsureLoaded(0);
    if (SaveCatalog(dataFiles[1].c_str(), detailsView) != 0) {
        std::fprintf(stderr, "cannot write the sorted catalogue\n");
        std::abort();
    }
}

// --- Load -----------------------------------------------------------------

void BM_GetlineBaseline(benchmark::State& state)
{
    const std::string& dataFile = dataFiles[state.range(0)];
    for (auto _ : state) {
        std::ifstream in(dataFile, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fileBytes.size()));
}
BENCHMARK(BM_GetlineBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadCatalog(benchmark::State& state)
{
    sortOrder = 'A';
    const std::string& dataFile = dataFiles[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        ClearView();
        loadedFile = -1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadCatalog(dataFile.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fileBytes.size()));
}
BENCHMARK(BM_LoadCatalog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same without the cost of ordering: under an order outside 'A' to 'E'
// CompareRecords answers "equal" without reading the entries. The difference
// to BM_LoadCatalog is the sorted insertion's comparisons.
void BM_LoadCatalogInFileOrder(benchmark::State& state)
{
    sortOrder = 'Z';
    const std::string& dataFile = dataFiles[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        ClearView();
        loadedFile = -1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadCatalog(dataFile.c_str()));
    }
    sortOrder = 'A';
}
BENCHMARK(BM_LoadCatalogInFileOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Save -----------------------------------------------------------------

void BM_WriteAndFlushBaseline(benchmark::State& state)
{
    const std::string path = directory + "/BASELINE.DAT";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, fileBytes.data(), fileBytes.size()));
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_WriteAndFlushBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveCatalog(benchmark::State& state)
{
    sortOrder = 'A';
    EnsureLoaded(static_cast<int>(state.range(0)));
    const std::string path = directory + "/SAVED.DAT";
    for (auto _ : state) {
        if (SaveCatalog(path.c_str(), detailsView) != 0) {
            state.SkipWithError("SaveCatalog failed");
        }
    }
}
BENCHMARK(BM_SaveCatalog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same pair without flushing to disk, to tell the writer's own work
// from the waits for the disk (SaveCatalog waits twice: file and folder).
void BM_WriteWithoutSyncBaseline(benchmark::State& state)
{
    const std::string path = directory + "/BASELINE.DAT";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, fileBytes.data(), fileBytes.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_WriteWithoutSyncBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveCatalogWithoutSync(benchmark::State& state)
{
    sortOrder = 'A';
    EnsureLoaded(static_cast<int>(state.range(0)));
    const std::string path = directory + "/SAVED.DAT";
    base::replacementCalls.fsync = [](int) { return 0; };
    base::replacementCalls.syncDirectory = [](const char*) { return 0; };
    for (auto _ : state) {
        if (SaveCatalog(path.c_str(), detailsView) != 0) {
            state.SkipWithError("SaveCatalog failed");
        }
    }
    base::replacementCalls = base::systemReplacementCalls;
}
BENCHMARK(BM_SaveCatalogWithoutSync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Re-sort --------------------------------------------------------------

// Puts the records into one fixed shuffled order: each entry's place in it
// is kept in its record's diskCountValue, which only drawing reads, and the
// benchmarks draw nothing.
SHORT ByShuffledPlace(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    const ULONG pa = AsCatalogRecord(a)->diskCountValue, pb = AsCatalogRecord(b)->diskCountValue;
    return static_cast<SHORT>((pa > pb) - (pa < pb));
}

void Shuffle()
{
    static int numbered = -1;  // the load whose records carry their places
    if (numbered != loadGeneration) {
        std::vector<CatalogRecord*> records = Records();
        std::vector<ULONG> places(records.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            places[i] = static_cast<ULONG>(i);
        }
        std::shuffle(places.begin(), places.end(), std::mt19937(7));
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i]->diskCountValue = places[i];
        }
        numbered = loadGeneration;
    }
    WinSendMsg(detailsView, CM_SORTRECORD, reinterpret_cast<MPARAM>(&ByShuffledPlace), 0);
}

// The baseline's keys: the same texts and letters, compared by the same
// chain written out by hand.
struct Keys {
    PCSZ name;
    PCSZ version;
    unsigned char s, d, o, p;
};

int Fold(PCSZ a, PCSZ b)
{
    for (;; ++a, ++b) {
        const int ca = (*a >= 'A' && *a <= 'Z') ? *a + 32 : static_cast<unsigned char>(*a);
        const int cb = (*b >= 'A' && *b <= 'Z') ? *b + 32 : static_cast<unsigned char>(*b);
        if (ca != cb || *a == 0) {
            return ca - cb;
        }
    }
}

template <char Order>
bool KeysBefore(const Keys& a, const Keys& b)
{
    auto letters = [](unsigned char x, unsigned char y) { return (x > y) - (x < y); };
    int r = 0;
    auto text = [&](PCSZ x, PCSZ y) { return r == 0 ? (r = Fold(x, y)) : r; };
    auto slot = [&](unsigned char x, unsigned char y) { return r == 0 ? (r = letters(x, y)) : r; };
    if constexpr (Order == 'A') {
        text(a.name, b.name);
        text(a.version, b.version);
        slot(a.o, b.o);
        slot(a.d, b.d);
        slot(a.p, b.p);
    }
    if constexpr (Order == 'B') {
        slot(a.p, b.p);
        text(a.name, b.name);
        text(a.version, b.version);
        slot(a.o, b.o);
        slot(a.d, b.d);
    }
    if constexpr (Order == 'C') {
        slot(a.s, b.s);
        text(a.name, b.name);
        text(a.version, b.version);
        slot(a.o, b.o);
        slot(a.d, b.d);
        slot(a.p, b.p);
    }
    if constexpr (Order == 'D') {
        slot(a.d, b.d);
        text(a.name, b.name);
        text(a.version, b.version);
        slot(a.o, b.o);
        slot(a.p, b.p);
    }
    if constexpr (Order == 'E') {
        slot(a.o, b.o);
        text(a.name, b.name);
        text(a.version, b.version);
        slot(a.d, b.d);
        slot(a.p, b.p);
    }
    return r < 0;
}

template <char Order>
void BM_StdSortBaseline(benchmark::State& state)
{
    EnsureLoaded(static_cast<int>(state.range(0)));
    Shuffle();
    std::vector<Keys> shuffled;
    for (CatalogRecord* r : Records()) {
        const SoftwareEntry& e = *r->entry;
        shuffled.push_back({e.name, e.version, static_cast<unsigned char>(e.softwareType),
                            static_cast<unsigned char>(e.diskType), static_cast<unsigned char>(e.nativeOs),
                            static_cast<unsigned char>(e.piracyClass)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Keys> keys = shuffled;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(), KeysBefore<Order>);
        benchmark::DoNotOptimize(keys.data());
    }
}

template <char Order>
void BM_SortRecord(benchmark::State& state)
{
    EnsureLoaded(static_cast<int>(state.range(0)));
    sortOrder = Order;
    for (auto _ : state) {
        state.PauseTiming();
        Shuffle();
        state.ResumeTiming();
        WinSendMsg(detailsView, CM_SORTRECORD, reinterpret_cast<MPARAM>(&CompareRecords), 0);
    }
    sortOrder = 'A';
}

BENCHMARK(BM_StdSortBaseline<'A'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecord<'A'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortBaseline<'B'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecord<'B'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortBaseline<'C'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecord<'C'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortBaseline<'D'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecord<'D'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortBaseline<'E'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecord<'E'>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Memory ---------------------------------------------------------------

// Heap in use for a loaded catalogue against the bytes of its entries (each
// with its texts and their NULs) and records (RECORDCORE and the program's
// fields).
void BM_CatalogueMemory(benchmark::State& state)
{
    ClearView();
    loadedFile = -1;
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    LoadCatalog(dataFiles[0].c_str());
    const std::size_t after = mallinfo2().uordblks;
    double payload = static_cast<double>(entryCount) * (sizeof(SoftwareEntry) + sizeof(CatalogRecord));
    MRESULT first = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    for (auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(first)); first != static_cast<MRESULT>(-1) && r;
         r = r->preccNextRecord) {
        for (const char* text : AsCatalogRecord(r)->entry->TextsInOrder()) {
            payload += static_cast<double>(std::strlen(text) + 1);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(after);
    }
    state.counters["heap_bytes"] = static_cast<double>(after - before);
    state.counters["entry_record_bytes"] = payload;
    state.counters["ratio"] = static_cast<double>(after - before) / payload;
}
BENCHMARK(BM_CatalogueMemory)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    StartUp();
    WriteSortedFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ClearView();
    std::filesystem::remove_all(directory);
    return 0;
}
