// Where a track request's sectors lie in a linear image, and which format
// requests such an image can hold.
#include <gtest/gtest.h>

#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/track_geometry.h"

using namespace dos::drives;

namespace {

// Checks the arithmetic that turns a cylinder, a head and a list of sector ids into byte runs over
// a linear image, and the test a format request must pass against the same geometry. The measure
// throughout is this 1.44M geometry: 80 cylinders, 2 heads and 18 sectors of 512 bytes, so a track
// takes 9216 bytes. Tests that need a different geometry or a bad request change a copy of a good
// one, one detail at a time.
const Geometry HighDensity = geometryOf(ParameterBlockOf(DefaultFormat()));

TrackRequest Sectors(USHORT cylinder, USHORT head, std::vector<USHORT> numbers, USHORT size = 512)
{
    TrackRequest r{cylinder, head, {}};
    for (USHORT n : numbers)
        r.sectors.push_back({n, size});
    return r;
}

}  // namespace

TEST(TrackGeometry, AdjacentSectorsMoveAsOneRunAtTheTracksOffset)
{
    // Both calls below fill this one vector. The second expects exactly three runs, so planning
    // must replace what the vector held rather than append to it.
    std::vector<ByteRun> runs;
    ASSERT_EQ(planTrackTransfer(
                  HighDensity, Sectors(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
                  runs),
              NO_ERROR);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mediumOffset, 3u * 9216);  // (1 x 2 + 1) tracks in
    EXPECT_EQ(runs[0].length, 9216u);

    // Out of order: three runs, each to its place in the buffer.
    ASSERT_EQ(planTrackTransfer(HighDensity, Sectors(0, 0, {5, 6, 1, 18}), runs), NO_ERROR);
    // Sectors 5 and 6 are neighbours and merge: medium offset 4 x 512 = 2048, length 1024. Sector
    // 1 then goes to medium offset 0 and sector 18 to 17 x 512 = 8704. Buffer offsets follow the
    // order of the request (0, 1024, 1536), medium offsets the sector ids.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].mediumOffset, 4u * 512);
    EXPECT_EQ(runs[0].length, 1024u);
    EXPECT_EQ(runs[1].mediumOffset, 0u);
    EXPECT_EQ(runs[1].bufferOffset, 1024u);
    EXPECT_EQ(runs[2].mediumOffset, 17u * 512);
    EXPECT_EQ(runs[2].bufferOffset, 1536u);
}

TEST(TrackGeometry, ASectorTheMediumDoesNotHaveIsNotFound)
{
    const TrackRequest requests[] = {
        Sectors(80, 0, {1}),       // past the last cylinder
        Sectors(0, 2, {1}),        // no third head
        Sectors(0, 0, {0}),        // ids start at 1
        Sectors(0, 0, {19}),       // 18 sectors a track
        Sectors(0, 0, {1}, 1024),  // another sector size
    };
    std::vector<ByteRun> runs;
    for (const TrackRequest& r : requests)
        EXPECT_EQ(planTrackTransfer(HighDensity, r, runs), ERROR_SECTOR_NOT_FOUND);
}

TEST(TrackGeometry, AFormatRequestMustDescribeExactlyTheTrackItFormats)
{
    // Builds a valid request for a whole track. Size code 2 stands for 128 << 2 = 512 bytes, so
    // the code 3 used below means 1024 and does not fit the geometry.
    auto request = [](USHORT c, USHORT h) {
        FormatRequest r{c, h, {}};
        for (BYTE id = 1; id <= 18; ++id)
            r.sectors.push_back({static_cast<BYTE>(c), static_cast<BYTE>(h), id, 2});
        return r;
    };
    EXPECT_EQ(checkFormatRequest(HighDensity, request(79, 1)), NO_ERROR);
    FormatRequest reversed = request(3, 0);
    std::reverse(reversed.sectors.begin(), reversed.sectors.end());
    EXPECT_EQ(checkFormatRequest(HighDensity, reversed), NO_ERROR);  // an interleave is fine

    struct Case {
        const char* what;
        void (*spoil)(FormatRequest&);
        APIRET result;
    };
    // "An id twice" keeps the count at 18 but leaves id 2 missing, so counting entries is not
    // enough. In "past the medium" the entries still name cylinder 3 while the request says 80;
    // the expected result shows that the range of the cylinder takes precedence over the mismatch.
    const Case cases[] = {
        {"a sector short", [](FormatRequest& r) { r.sectors.pop_back(); }, ERROR_INVALID_PARAMETER},
        {"an id twice", [](FormatRequest& r) { r.sectors[1].sectorId = 1; }, ERROR_INVALID_PARAMETER},
        {"another size", [](FormatRequest& r) { r.sectors[4].sizeCode = 3; }, ERROR_INVALID_PARAMETER},
        {"another head", [](FormatRequest& r) { r.sectors[0].head = 0; }, ERROR_INVALID_PARAMETER},
        {"past the medium", [](FormatRequest& r) { r.cylinder = 80; }, ERROR_SECTOR_NOT_FOUND},
    };
    for (const Case& c : cases) {
        FormatRequest r = request(3, 1);
        c.spoil(r);
        EXPECT_EQ(checkFormatRequest(HighDensity, r), c.result) << c.what;
    }
}

TEST(TrackGeometry, AGeometryIsUsableOnlyWhenEveryTrackLiesInsideTheCapacity)
{
    EXPECT_TRUE(isUsable(HighDensity));
    Geometry tooMany = HighDensity;
    // 80 x 2 x 18 needs 2880 sectors, so with 2879 the last track would run one sector past the
    // end.
    tooMany.totalSectors = 2879;
    EXPECT_FALSE(isUsable(tooMany));
    Geometry noSectors = HighDensity;
    noSectors.sectorsPerTrack = 0;
    EXPECT_FALSE(isUsable(noSectors));
}
