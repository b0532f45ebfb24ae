// An empty drive: every worker must report ERROR_NOT_READY from its open,
// announce no track and leave no handle behind.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

struct WorkerRow {
    const char* name;
    PFNTHREAD worker;
    ULONG doneMessage;
};

TEST(NoMedium, EveryWorkerReportsNotReady)
{
    WorkerHost host;
    // An image to write from, read from the disk in B:, so that the write
    // and the format have everything but a medium.
    host.setDrives('B', 'A');
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    host.setDrives('A', 'A');

    const WorkerRow rows[] = {
        {"ReadWorker", ReadWorker, UM_READDONE},
        {"WriteWorker", WriteWorker, UM_WRITEDONE},
        {"FormatWorker", FormatWorker, UM_FORMATDONE},
    };
    for (const WorkerRow& row : rows) {
        SCOPED_TRACE(row.name);
        WorkerOutcome outcome = host.run(row.worker);
        EXPECT_EQ(outcome.completions, (std::vector<Completion>{{row.doneMessage, ERROR_NOT_READY}}));
        EXPECT_TRUE(outcome.progress.empty());
        EXPECT_EQ(host.job.readHandle, 0u);
        EXPECT_EQ(host.job.writeHandle, 0u);
    }
}

}  // namespace
}  // namespace floppy_vm
