// Disks whose boot sector names more than there is: a 1.44 MB disk that
// claims 83 cylinders, and one that claims 36 sectors a track, which a
// high-density drive cannot read at all. Neither may be read in part: the read must end
// before its first track with the read error path. The host checks the line
// each leaves on standard error.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

struct RefusalRow {
    const char* name;
    char drive;
    APIRET result;
};

TEST(Refused, ADiskNamingMoreThanItOrTheDriveHoldsIsNotRead)
{
    const RefusalRow rows[] = {
        {"A: names 83 cylinders on a disk of 80", 'A', ERROR_SECTOR_NOT_FOUND},
        {"B: names 80x2x36 in a high-density drive", 'B', ERROR_NOT_DOS_DISK},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        WorkerHost host;
        host.setDrives(row.drive, row.drive == 'A' ? 'B' : 'A');
        // Twice: a refusal leaves the drive as it found it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            WorkerOutcome read = host.run(ReadWorker);
            EXPECT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, row.result}}));
            EXPECT_TRUE(read.progress.empty());
            EXPECT_EQ(host.job.readHandle, 0u);
        }
    }
}

}  // namespace
}  // namespace floppy_vm
