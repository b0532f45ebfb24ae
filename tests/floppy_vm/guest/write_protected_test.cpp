// A write-protected disk (qemu's readonly=on drive): it can still serve as
// the original, but a write or a format onto it must give
// ERROR_WRITE_PROTECT without a single write or format request reaching the
// driver.
#include <gtest/gtest.h>

#include <linux/fd.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/device_call_log.h"
#include "tests/floppy_vm/guest/expected_media.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

bool ChangesTheMedium(const DeviceCall& call)
{
    return call.kind == DeviceCall::Kind::Write ||
           (call.kind == DeviceCall::Kind::Ioctl && (call.request == FDFMTTRK || call.request == FDSETPRM));
}

TEST(WriteProtected, ReadsAsOriginalRefusesWriteAndFormat)
{
    WorkerHost host;
    host.setDrives('B', 'B');
    WorkerOutcome read = host.run(ReadWorker);
    ASSERT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), OriginalMedium('B'), 18 * 512),
              "none");

    DeviceCallLog log;
    WorkerOutcome write = host.run(WriteWorker);
    EXPECT_EQ(write.completions, (std::vector<Completion>{{UM_WRITEDONE, ERROR_WRITE_PROTECT}}));
    WorkerOutcome format = host.run(FormatWorker);
    EXPECT_EQ(format.completions, (std::vector<Completion>{{UM_FORMATDONE, ERROR_WRITE_PROTECT}}));
    EXPECT_EQ(host.job.writeHandle, 0u);
    for (const DeviceCall& call : log.calls())
        EXPECT_FALSE(ChangesTheMedium(call)) << "request 0x" << std::hex << call.request;
}

}  // namespace
}  // namespace floppy_vm
