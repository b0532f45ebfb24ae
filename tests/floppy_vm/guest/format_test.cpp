// Formatting on the real driver. qemu's controller answers a format command
// with success and leaves the medium untouched, so nothing here can show that
// a track was really laid down; what the guest can show is which requests the
// back end makes of the driver: the original's geometry set, every track
// formatted in order inside one format session, each read back at once, and
// a write afterwards finding matching parameters. The format's own logic
// (fill bytes, verification failures) is covered on the test drive.
#include <gtest/gtest.h>

#include <linux/fd.h>

#include <string>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/device_call_log.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

constexpr std::uint64_t TrackBytes = 18 * 512;

struct FormattedTrack {
    unsigned cylinder;
    unsigned head;
    bool inSession;               // an FDFMTBEG came before it, and no FDFMTEND since
    std::uint64_t readBack;       // bytes read inside the track before the next request
    std::uint64_t readElsewhere;  // bytes read outside it meanwhile
};

struct FormatSummary {
    std::vector<floppy_struct> geometriesSet;  // FDSETPRM, in order
    bool geometrySetFirst = false;             // before the first FDFMTTRK
    std::vector<FormattedTrack> tracks;
    bool sessionEnded = false;  // FDFMTEND after the last track
};

FormatSummary Summarize(const std::vector<DeviceCall>& calls)
{
    FormatSummary s;
    bool inSession = false;
    for (const DeviceCall& call : calls) {
        if (call.kind == DeviceCall::Kind::Ioctl) {
            if (call.request == FDSETPRM) {
                s.geometriesSet.push_back(call.geometry);
                s.geometrySetFirst = s.geometrySetFirst || s.tracks.empty();
            } else if (call.request == FDFMTBEG) {
                inSession = true;
            } else if (call.request == FDFMTEND) {
                inSession = false;
                s.sessionEnded = !s.tracks.empty();
            } else if (call.request == FDFMTTRK) {
                s.tracks.push_back({call.track.track, call.track.head, inSession, 0, 0});
                s.sessionEnded = false;
            }
        } else if (call.kind == DeviceCall::Kind::Read && !s.tracks.empty()) {
            FormattedTrack& t = s.tracks.back();
            const std::uint64_t start = (std::uint64_t{t.cylinder} * 2 + t.head) * TrackBytes;
            const bool inside = call.offset >= start && call.offset + call.length <= start + TrackBytes;
            (inside ? t.readBack : t.readElsewhere) += call.length;
        }
    }
    return s;
}

// The first format request out of order, outside a session or not read back
// whole at once, described; "none" when every one is right.
std::string FirstFaultyTrack(const std::vector<FormattedTrack>& tracks)
{
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const FormattedTrack& t = tracks[i];
        const std::string which = "format request " + std::to_string(i) + " (cylinder " +
                                  std::to_string(t.cylinder) + ", head " + std::to_string(t.head) + ")";
        if (t.cylinder != i / 2 || t.head != i % 2)
            return which + ": out of order";
        if (!t.inSession)
            return which + ": outside FDFMTBEG ... FDFMTEND";
        if (t.readBack != TrackBytes || t.readElsewhere != 0)
            return which + ": then " + std::to_string(t.readBack) + " bytes read back and " +
                   std::to_string(t.readElsewhere) + " elsewhere";
    }
    return "none";
}

TEST(Format, EveryTrackInOrderEachReadBackThenTheWriteFits)
{
    WorkerHost host;
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));

    DeviceCallLog log;
    WorkerOutcome format = host.run(FormatWorker);
    EXPECT_EQ(format.completions, (std::vector<Completion>{{UM_FORMATDONE, NO_ERROR}}));
    EXPECT_EQ(format.progress, EveryTrack(80, 2));
    EXPECT_EQ(host.job.writeHandle, 0u);

    FormatSummary s = Summarize(log.calls());
    ASSERT_EQ(s.geometriesSet.size(), 1u) << "FDSETPRM once, with the original's geometry";
    EXPECT_TRUE(s.geometrySetFirst);
    EXPECT_EQ(s.geometriesSet[0].size, 2880u);
    EXPECT_EQ(s.geometriesSet[0].sect, 18u);
    EXPECT_EQ(s.geometriesSet[0].head, 2u);
    EXPECT_EQ(s.geometriesSet[0].track, 80u);
    ASSERT_EQ(s.tracks.size(), 160u) << "one FDFMTTRK per track";
    EXPECT_EQ(FirstFaultyTrack(s.tracks), "none");
    EXPECT_TRUE(s.sessionEnded) << "no FDFMTEND after the last track";

    WorkerOutcome write = host.run(WriteWorker);
    EXPECT_EQ(write.completions, (std::vector<Completion>{{UM_WRITEDONE, NO_ERROR}}));
}

}  // namespace
}  // namespace floppy_vm
