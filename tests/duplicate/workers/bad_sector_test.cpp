// A track that fails to read on the disk is read sector by sector, each
// sector tried again up to the drive's retries with a recalibrate between
// tries; sectors that stay bad are named, and with rescue the read goes on
// with a marker in their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/drives/drive_table.h"
#include "tests/duplicate/workers/worker_fixture.h"

using namespace dos::drives;
using namespace worker_testing;

namespace {

using BadSectors = WorkerRun;

APIRET ReadResult(const std::vector<RecordedMessage>& messages)
{
    for (const RecordedMessage& m : messages)
        if (m.msg == UM_READDONE)
            return static_cast<APIRET>(reinterpret_cast<ULONG_PTR>(m.mp1));
    return 0xFFFF;
}

// Reads of one sector alone at (cylinder, head).
ULONG SingleSectorReads(const TestDrive& drive, USHORT cylinder, USHORT head)
{
    ULONG n = 0;
    for (const RequestRecord& r : drive.requests())
        n += r.request == Request::Read && r.sectors == 1 && r.cylinder == cylinder && r.head == head;
    return n;
}

constexpr std::size_t kTrackBytes = 18 * 512;

std::size_t SectorOffset(USHORT cylinder, USHORT head, USHORT sector)
{
    return (std::size_t{cylinder} * 2 + head) * kTrackBytes + (sector - 1) * std::size_t{512};
}

}  // namespace

TEST_F(BadSectors, ASectorThatReadsOnARetryLosesNothing)
{
    struct Case {
        const char* name;
        int failures;  // of the sector read alone
        int retries;
        APIRET result;
        ULONG tries;  // reads of the sector alone
    };
    const Case cases[] = {
        {"read on its own at once", 0, 3, NO_ERROR, 1},
        {"read on the last retry", 3, 3, NO_ERROR, 4},
        {"bad after every retry", -1, 3, ERROR_CRC, 4},
        {"no retries", -1, 0, ERROR_CRC, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeCopyBuffers(job);
        source = std::make_shared<TestDrive>(MediumOf("1.44M"));
        source->fill(Pattern(1474560));
        TestDriveFaults faults;
        faults.badSectors = {SectorFault{{10, 1}, 7, ERROR_CRC, c.failures}};
        source->setFaults(faults);
        source->setReadRetries(c.retries);
        SetDriveTable({{'A', source}, {'B', target}});
        const std::vector<RecordedMessage> messages = run(ReadWorker);
        EXPECT_EQ(ReadResult(messages), c.result);
        EXPECT_EQ(SingleSectorReads(*source, 10, 1), 18u - 1 + c.tries) << "every other sector once";
        EXPECT_EQ(source->count(Request::Recalibrate), c.tries - 1) << "between tries";
        if (c.result == NO_ERROR) {
            EXPECT_TRUE(job.badSectors.empty());
            EXPECT_EQ(std::memcmp(job.image, Pattern(1474560).data(), 1474560), 0);
        } else {
            EXPECT_EQ(job.badSectors, (std::vector<BadSector>{{10, 1, 7}}));
            // 21 good tracks, the failed whole track, its 17 good sectors and the tries of the bad one.
            EXPECT_EQ(source->count(Request::Read), 21u + 1u + 17u + c.tries)
                << "the read ends at that track";
        }
    }
}

TEST_F(BadSectors, ARescueReadsOnAndPutsTheMarkerWhereThreeSectorsStayBad)
{
    source->setRescuesReads(true);
    TestDriveFaults faults;
    faults.badSectors = {SectorFault{{79, 1}, 18}, SectorFault{{0, 1}, 5}, SectorFault{{12, 0}, 3}};
    source->setFaults(faults);
    const std::vector<RecordedMessage> messages = run(ReadWorker);
    EXPECT_EQ(ReadResult(messages), NO_ERROR);
    EXPECT_EQ(job.badSectors, (std::vector<BadSector>{{0, 1, 5}, {12, 0, 3}, {79, 1, 18}}))
        << "in disk order";
    EXPECT_TRUE(job.rescued);
    const std::vector<BYTE> original = Pattern(1474560);
    std::vector<BYTE> expected = original;
    const std::string marker(kBadSectorMarker);
    for (const BadSector& s : job.badSectors)
        for (std::size_t b = 0; b < 512; ++b)
            expected[SectorOffset(s.cylinder, s.head, s.sector) + b] =
                static_cast<BYTE>(marker[b % marker.size()]);
    const auto* image = static_cast<const BYTE*>(job.image);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image)) << "the rest as the disk holds it";
    EXPECT_EQ(std::memcmp(image + SectorOffset(0, 1, 5), "BAD SECTOR BAD", 14), 0);
}
