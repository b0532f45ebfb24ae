// A write to a drive that verifies: every track is read back after it is
// written and compared, a track that comes back otherwise being a write
// fault there; a drive that does not verify writes only.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/duplicate/workers/worker_fixture.h"
#include "tests/support/scratch_home.h"

using namespace dos::drives;
using namespace worker_testing;

namespace {

using VerifiedWrite = WorkerRun;

// A 1.44M medium holds 1474560 bytes on 80 cylinders of 2 heads, so each of its 160 tracks is 9216
// bytes.
constexpr std::size_t kTrackBytes = 9216;

// Bytes that differ between the two within the first `tracks` tracks.
std::size_t ByteDifferences(const std::vector<BYTE>& a, const std::vector<BYTE>& b, std::size_t tracks)
{
    // The smallest of the three bounds keeps the loop inside both buffers. It also leaves out the
    // tracks a stopped write never reached: after 7 tracks only the first 64512 bytes are
    // compared, since the rest of the target still holds what its medium began with.
    const std::size_t end = std::min({a.size(), b.size(), tracks * kTrackBytes});
    std::size_t differences = 0;
    for (std::size_t i = 0; i < end; ++i)
        differences += a[i] != b[i];
    return differences;
}

}  // namespace

// Each row runs one whole write of the same original and checks the result code, the requests the
// drive saw, the bytes that landed and the job's verified flag together, so a right code reached
// by the wrong path still fails.
TEST_F(VerifiedWrite, WhatTheReadBackFindsDecidesTheResult)
{
    struct Row {
        const char* name;
        bool verify;
        std::optional<TrackPlace> corrupt;   // the track that reaches the medium changed
        std::optional<TrackFault> readBack;  // the target's read of that track fails so
        APIRET result;
        // The failing track counts here and in reads, because it is written and read back before
        // it is refused. Cylinder 40 head 1 is track 2 * 40 + 1 + 1 = 82, and cylinder 3 head 0 is
        // track 7.
        ULONG writes;            // tracks written
        ULONG reads;             // tracks read back
        std::size_t wrongBytes;  // between the tracks written and the original
        BOOL verified;
    };
    // A CRC error in the read-back is reported as a write fault, while a drive that is not ready
    // keeps its own code. The flag is expected TRUE only where verification was on and went
    // through all 160 tracks.
    const Row rows[] = {
        {"verified, clean", true, std::nullopt, std::nullopt, NO_ERROR, 160, 160, 0, TRUE},
        {"not verified, clean", false, std::nullopt, std::nullopt, NO_ERROR, 160, 0, 0, FALSE},
        {"verified, one byte changed on cylinder 40 head 1", true, TrackPlace{40, 1}, std::nullopt,
         ERROR_WRITE_FAULT, 82, 82, 1, FALSE},
        {"not verified, the changed byte goes unseen", false, TrackPlace{40, 1}, std::nullopt, NO_ERROR, 160,
         0, 1, FALSE},
        {"verified, a track that cannot be read back", true, std::nullopt, TrackFault{{3, 0}, ERROR_CRC},
         ERROR_WRITE_FAULT, 7, 7, 0, FALSE},
        {"verified, the disk taken out before the read-back", true, std::nullopt,
         TrackFault{{0, 0}, ERROR_NOT_READY}, ERROR_NOT_READY, 1, 1, 0, FALSE},
    };
    // One read serves all the rows: the image stays in the job, and only the target changes.
    readOriginal();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new drive starts with no requests and an untouched medium, so the counts and bytes
        // below belong to this row alone. It has to go into the drive table too, which still holds
        // the former one.
        target = std::make_shared<TestDrive>(MediumOf("1.44M"));
        SetDrive('B', target);
        TestDriveFaults faults;
        faults.corruptWrite = row.corrupt;
        faults.read = row.readBack;
        target->setFaults(faults);
        target->setVerifiesWrites(row.verify);
        job.verified = !row.verified;  // the worker must set it either way

        const std::vector<RecordedMessage> messages = run(WriteWorker);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), message(UM_WRITEDONE, MPFROMLONG(row.result)));
        EXPECT_EQ(messages.size(), row.writes + 1) << "one progress message a track, read back or not";
        EXPECT_EQ(target->count(Request::Write), row.writes);
        EXPECT_EQ(target->count(Request::Read), row.reads);
        EXPECT_EQ(ByteDifferences(target->contents(), source->contents(), row.writes), row.wrongBytes);
        EXPECT_EQ(job.verified, row.verified);
        EXPECT_FALSE(target->isOpen());
        EXPECT_FALSE(target->isLocked());
    }
}

TEST_F(VerifiedWrite, EachTrackIsReadBackRightAfterItIsWritten)
{
    readOriginal();
    target->setVerifiesWrites(true);
    run(WriteWorker);
    std::vector<RequestRecord> tracks;
    for (const RequestRecord& r : target->requests())
        if (r.request == Request::Write || r.request == Request::Read)
            tracks.push_back(r);
    // 160 writes and 160 reads. The even count also keeps tracks[i + 1] in range in the loop
    // below, which steps from pair to pair.
    ASSERT_EQ(tracks.size(), 320u);
    for (std::size_t i = 0; i < tracks.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tracks[i].request, Request::Write);
        EXPECT_EQ(tracks[i + 1].request, Request::Read);
        EXPECT_EQ(tracks[i + 1].cylinder, tracks[i].cylinder);
        EXPECT_EQ(tracks[i + 1].head, tracks[i].head);
        EXPECT_EQ(tracks[i + 1].bytes, 9216u);
    }
}

TEST_F(VerifiedWrite, ImageFilesAndFolderDrivesReadTheirTracksBack)
{
    testing_support::ScratchHome home;
    readOriginal();
    // The image drive writes into a file that is already there at the full size of the medium; the
    // folder drive makes its own file, copy-0001.img.
    home.write("copy.img", std::string(1474560, '\0'));
    struct Row {
        const char* name;
        std::shared_ptr<Drive> drive;
        std::string copy;  // the file the copy lands in
    };
    const Row rows[] = {
        {"an image file", std::make_shared<ImageFileDrive>(home.file("copy.img")), home.file("copy.img")},
        {"a folder", std::make_shared<FolderDrive>(home.file("copies"), *FormatNamed("1.44M")),
         home.file("copies/copy-0001.img")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.drive->setVerifiesWrites(true);
        SetDrive('B', row.drive);
        // Cleared for each row, so that the second cannot pass on the TRUE the first one left.
        job.verified = FALSE;
        const std::vector<RecordedMessage> messages = run(WriteWorker);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), message(UM_WRITEDONE, MPFROMLONG(NO_ERROR)));
        EXPECT_EQ(job.verified, TRUE);
        // home.read takes a name relative to the scratch home, so the home's path and the
        // separator after it are cut off.
        const std::string copy = home.read(row.copy.substr(home.path().size() + 1));
        EXPECT_EQ(std::vector<BYTE>(copy.begin(), copy.end()), source->contents());
    }
}
