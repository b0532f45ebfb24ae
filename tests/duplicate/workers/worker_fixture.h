// A copy run without its dialog: a recording window stands in for the
// progress dialog, test drives (or image files) for the drives, and each
// worker runs on a thread of its own while the test thread collects what it
// posts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalog/software_entry.h"
#include "duplicate/workers/copy_job.h"
#include "platform/dos/threads.h"
#include "tests/support/drives/test_drive.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace worker_testing {

using testing_support::RecordedMessage;

BIOSPARAMETERBLOCK MediumOf(const char* format);  // a standard format by name
std::vector<BYTE> Pattern(std::size_t bytes);     // no two neighbouring tracks alike

class WorkerRun : public ::testing::Test {
protected:
    WorkerRun();
    ~WorkerRun() override;

    // Starts the worker on its own thread, handles what it posts until its
    // thread has ended, and returns every message the dialog received.
    std::vector<RecordedMessage> run(PFNTHREAD worker);
    // A read of the source that must succeed, so that a write or format has an image.
    void readOriginal();

    // The messages of a run that went through every track of a medium,
    // cylinder outer and head inner, then its completion message.
    std::vector<RecordedMessage> wholeRun(USHORT cylinders, USHORT heads, ULONG done, APIRET rc) const;
    RecordedMessage message(ULONG msg, MPARAM mp1, MPARAM mp2 = 0) const;

    void useDrives(char source, char target);
    void postStop();

    testing_support::Watchdog watchdog{std::chrono::seconds(60), "worker test"};
    testing_support::PmThread pm;
    testing_support::MessageRecorder recorder;
    HWND dialog = 0;
    SoftwareEntry entry{};
    CopyJob job{};
    std::shared_ptr<dos::drives::TestDrive> source;
    std::shared_ptr<dos::drives::TestDrive> target;
};

}  // namespace worker_testing
