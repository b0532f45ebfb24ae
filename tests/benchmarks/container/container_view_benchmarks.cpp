// The Qt details view with few rows and with 65,535, side by side: bringing
// it in line with the container after all records were inserted (a reset and
// column sizing), moving the selection by one row, and painting the visible
// rows. Costs that grow with the row count show up as a gap between the two
// sizes of a pair. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPixmap>

#include "platform/pm/container.h"
#include "platform/pm/win.h"
#include "platform/qt/container_model.h"
#include "platform/qt/container_view.h"

namespace {

// The core has to come first: the container hands out RECORDCORE pointers, and the fixture casts
// them to Row. What follows the core is the extra room asked for with CM_ALLOCRECORD.
struct Row {
    RECORDCORE core;
    PSZ name;
    ULONG disks;
    PSZ version;
};

// Backing store for the strings the records point to. The longest name, "Sloop 65534", takes 12
// bytes with its terminator, and a version such as "8.0" takes 4.
struct Texts {
    char name[16];
    char version[8];
};

// Writable arrays, not literals, because the titles are passed as PSZ, a pointer to non-const
// char.
char kName[] = "Name";
char kDisks[] = "# of disks";
char kVersion[] = "Version";

class Fixture {
public:
    // texts_ gets its full size here and is never resized, so the pointers stored in the records
    // stay valid. Row 10, for example, reads "Sloop 10", 3 disks, version "1.0".
    explicit Fixture(ULONG rows) : texts_(rows)
    {
        cnr_ = WinCreateWindow(HWND_OBJECT, WC_CONTAINER, nullptr, CCS_READONLY, 0, 0, 800, 600, 0, HWND_TOP,
                               3000, nullptr, nullptr);
        addColumns();
        for (ULONG i = 0; i < rows; ++i) {
            std::snprintf(texts_[i].name, sizeof texts_[i].name, "Sloop %hu", static_cast<unsigned short>(i));
            std::snprintf(texts_[i].version, sizeof texts_[i].version, "%hu.0",
                          static_cast<unsigned short>(i % 9));
        }
        // The count travels as a USHORT, so 65535 is the most rows one request can ask for.
        auto* r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr_, CM_ALLOCRECORD, MPFROMLONG(sizeof(Row) - sizeof(RECORDCORE)),
                                   MPFROMSHORT(static_cast<USHORT>(rows)))));
        // The loop below walks r off the end of the chain, so the head is kept for the insertion.
        PRECORDCORE first = r;
        for (ULONG i = 0; i < rows; ++i, r = r->preccNextRecord) {
            auto* row = reinterpret_cast<Row*>(r);
            row->name = texts_[i].name;
            row->disks = i % 7;
            row->version = texts_[i].version;
        }
        RECORDINSERT ri{sizeof(RECORDINSERT), PmCmaPosition(CMA_END), nullptr, TRUE, CMA_TOP, rows};
        WinSendMsg(cnr_, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri));
    }
    // The window goes in the destructor's body, before the members, so its records never outlive
    // the texts they point to.
    ~Fixture() { WinDestroyWindow(cnr_); }

    HWND container() const { return cnr_; }

private:
    void addColumns()
    {
        auto* first = static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(cnr_, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), 0)));
        // Three parallel arrays, one entry per column; the offsets tell the container where in a
        // Row each value lies, and the type must match the field found there.
        PSZ titles[] = {kName, kDisks, kVersion};
        ULONG types[] = {CFA_STRING, CFA_ULONG, CFA_STRING};
        ULONG offsets[] = {offsetof(Row, name), offsetof(Row, disks), offsetof(Row, version)};
        PFIELDINFO f = first;
        for (int i = 0; i < 3; ++i, f = f->pNextFieldInfo) {
            f->flData = types[i] | CFA_LEFT | CFA_SEPARATOR | CFA_HORZSEPARATOR;
            f->flTitle = CFA_CENTER;
            f->pTitleData = titles[i];
            f->offStruct = offsets[i];
        }
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 3};
        WinSendMsg(cnr_, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi));
        CNRINFO info{};
        // Name is the last column left of the split bar; the other two fall to its right.
        info.pFieldInfoLast = first;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        info.xVertSplitbar = 240;
        WinSendMsg(cnr_, CM_SETCNRINFO, MPFROMP(&info),
                   MPFROMLONG(CMA_PFIELDINFOLAST | CMA_FLWINDOWATTR | CMA_XVERTSPLITBAR));
    }

    HWND cnr_ = 0;
    std::vector<Texts> texts_;
};

// Events are processed before returning, so the work of first showing the view stays out of the
// timed loops. The caller's fixture must outlive the view, hence it is declared first.
std::unique_ptr<pmqt::ContainerView> shownView(HWND container)
{
    auto view = std::make_unique<pmqt::ContainerView>(container, nullptr);
    view->resize(800, 600);
    view->show();
    QApplication::processEvents();
    return view;
}

// A fresh view each time sees every record as new: a reset and column sizing.
void BM_ViewFirstSync(benchmark::State& state)
{
    Fixture fixture(static_cast<ULONG>(state.range(0)));
    for (auto _ : state) {
        // The view is built and destroyed inside the loop, so both are timed.
        pmqt::ContainerView view(fixture.container(), nullptr);
        benchmark::DoNotOptimize(view.model().rowCount());
    }
}

void BM_ViewSelectionStep(benchmark::State& state)
{
    Fixture fixture(static_cast<ULONG>(state.range(0)));
    auto view = shownView(fixture.container());
    const USHORT keys[] = {VK_DOWN, VK_UP};
    int turn = 0;
    for (auto _ : state) {
        // turn flips before it is used, so the first key is VK_UP, the next VK_DOWN, and so on;
        // the cursor stays among neighbouring rows however many iterations run.
        WinSendMsg(fixture.container(), WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1),
                   MPFROM2SHORT(0, keys[turn ^= 1]));
        view->sync();
    }
}

void BM_ViewPaint(benchmark::State& state)
{
    Fixture fixture(static_cast<ULONG>(state.range(0)));
    auto view = shownView(fixture.container());
    for (auto _ : state) {
        QPixmap picture = view->grab();
        benchmark::DoNotOptimize(picture.width());
    }
}

}  // namespace

BENCHMARK(BM_ViewFirstSync)->Arg(100)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectionStep)->Arg(100)->Arg(65535)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewPaint)->Arg(100)->Arg(65535)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before WinInitialize, because Qt picks its platform when it starts. The final 0 keeps a
    // value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    HAB hab = WinInitialize(0);  // starts Qt through the Qt back end
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
