// Tests of the Qt back end run on Qt's offscreen platform, connected to the
// window layer on the test's own (main) thread, which is the GUI thread.
#pragma once

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/qt/qt_backend.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace qt_testing {

// Comes first in a fixture, so Qt starts offscreen even outside ctest.
struct OffscreenQt {
    OffscreenQt() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};

class QtSession : public ::testing::Test {
protected:
    OffscreenQt offscreen;
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "Qt back-end test"};
    testing_support::PmThread thread;

    void SetUp() override { ASSERT_NE(pmqt::RunningQtBackend(), nullptr) << PmInitializeFailureReason(); }

    pmqt::QtBackend& backend() { return *pmqt::RunningQtBackend(); }

    // Dispatches messages (and Qt's events) until `done` holds.
    bool pumpUntil(const std::function<bool()>& done) { return thread.pumpUntil(done, std::chrono::seconds(5)); }
};

}  // namespace qt_testing
