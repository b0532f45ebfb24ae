// The container against the standard library, side by side in one run:
// - 65,535 records inserted in one CM_INSERTRECORD with a sort function,
//   against std::stable_sort of the same keys;
// - CM_SORTRECORD of those records into two orders in turn, against
//   std::sort of the same keys into the same two orders.
// Records and keys are built outside the timed part. Compare the figures of
// a pair; the keys are name and version texts compared without case, as the
// catalogue's are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/pm/container.h"
#include "platform/pm/win.h"

namespace {

constexpr ULONG kRecords = 65535;

struct Key {
    PCSZ name;
    PCSZ version;
};

struct BenchRecord {
    RECORDCORE core;
    Key key;
};
constexpr ULONG kExtra = sizeof(BenchRecord) - sizeof(RECORDCORE);

int compareNoCase(PCSZ a, PCSZ b)
{
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b) {
        int d = fold(static_cast<unsigned char>(*a)) - fold(static_cast<unsigned char>(*b));
        if (d != 0 || *a == 0)
            return d;
    }
}

int byName(const Key& a, const Key& b)
{
    int r = compareNoCase(a.name, b.name);
    return r != 0 ? r : compareNoCase(a.version, b.version);
}

int byVersion(const Key& a, const Key& b)
{
    int r = compareNoCase(a.version, b.version);
    return r != 0 ? r : compareNoCase(a.name, b.name);
}

SHORT recordsByName(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    int r = byName(reinterpret_cast<BenchRecord*>(a)->key, reinterpret_cast<BenchRecord*>(b)->key);
    return static_cast<SHORT>(r < 0 ? -1 : r > 0 ? 1 : 0);
}

SHORT recordsByVersion(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    int r = byVersion(reinterpret_cast<BenchRecord*>(a)->key, reinterpret_cast<BenchRecord*>(b)->key);
    return static_cast<SHORT>(r < 0 ? -1 : r > 0 ? 1 : 0);
}

// Names drawn from a smaller pool, so that equal names occur and the
// versions decide.
struct Catalogue {
    std::vector<std::string> names;
    std::vector<std::string> versions;
    std::vector<Key> keys;  // in file order

    Catalogue()
    {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> length(4, 15);
        std::uniform_int_distribution<int> letter(0, 51);
        const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        names.resize(40000);
        for (std::string& name : names) {
            int n = length(random);
            for (int i = 0; i < n; ++i)
                name += letters[letter(random)];
        }
        for (int major = 1; major <= 9; ++major)
            for (int minor = 0; minor <= 9; ++minor)
                versions.push_back(std::to_string(major) + "." + std::to_string(minor));
        std::uniform_int_distribution<std::size_t> pickName(0, names.size() - 1);
        std::uniform_int_distribution<std::size_t> pickVersion(0, versions.size() - 1);
        keys.resize(kRecords);
        for (Key& key : keys)
            key = Key{names[pickName(random)].c_str(), versions[pickVersion(random)].c_str()};
    }
};

const Catalogue& catalogue()
{
    static const Catalogue c;
    return c;
}

HWND createContainer()
{
    return WinCreateWindow(HWND_OBJECT, WC_CONTAINER, nullptr, CCS_READONLY, 0, 0, 800, 600, 0, HWND_TOP,
                           3000, nullptr, nullptr);
}

// Records allocated and filled with the catalogue's keys, chained in file order.
PRECORDCORE allocateFilled(HWND cnr)
{
    auto* first = static_cast<PRECORDCORE>(PVOIDFROMMR(
        WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(static_cast<USHORT>(kRecords)))));
    PRECORDCORE r = first;
    for (const Key& key : catalogue().keys) {
        reinterpret_cast<BenchRecord*>(r)->key = key;
        r = r->preccNextRecord;
    }
    return first;
}

void setSort(HWND cnr, PFNCNRSORT sort)
{
    CNRINFO info{};
    info.cb = sizeof info;
    info.pSortRecord = sort;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PSORTRECORD));
}

ULONG insertAll(HWND cnr, PRECORDCORE first)
{
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = PmCmaPosition(CMA_END);
    ri.fInvalidateRecord = TRUE;
    ri.zOrder = CMA_TOP;
    ri.cRecordsInsert = kRecords;
    return LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)));
}

void BM_InsertSorted_Container(benchmark::State& state)
{
    HWND cnr = createContainer();
    setSort(cnr, recordsByName);
    for (auto _ : state) {
        state.PauseTiming();
        PRECORDCORE first = allocateFilled(cnr);
        state.ResumeTiming();
        if (insertAll(cnr, first) != kRecords)
            state.SkipWithError("insertion failed");
        state.PauseTiming();
        WinSendMsg(cnr, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
        state.ResumeTiming();
    }
    WinDestroyWindow(cnr);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_InsertSorted_StableSortBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Key> keys = catalogue().keys;
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return byName(a, b) < 0; });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Resort_Container(benchmark::State& state)
{
    HWND cnr = createContainer();
    insertAll(cnr, allocateFilled(cnr));  // no sort function: file order
    for (auto _ : state) {
        WinSendMsg(cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(&recordsByName), 0);
        WinSendMsg(cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(&recordsByVersion), 0);
    }
    WinDestroyWindow(cnr);
    state.SetItemsProcessed(state.iterations() * kRecords * 2);
}

void BM_Resort_StdSortBaseline(benchmark::State& state)
{
    std::vector<Key> keys = catalogue().keys;
    for (auto _ : state) {
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return byName(a, b) < 0; });
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return byVersion(a, b) < 0; });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords * 2);
}

}  // namespace

BENCHMARK(BM_InsertSorted_StableSortBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSorted_Container)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort_StdSortBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort_Container)->Unit(benchmark::kMillisecond);

// The connection lives in main, not in a static: the thread's queue must go
// before the thread's own storage does.
int main(int argc, char** argv)
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
