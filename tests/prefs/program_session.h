// A run of the whole program for the preference dialogs' tests: a fresh
// home, no help library and no data file, a watchdog on the run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/automation/user.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace testing_support {

class ProgramSession : public ::testing::Test {
protected:
    Watchdog watchdog{std::chrono::seconds(60), "program run"};
    ScratchHome home;
    void SetUp() override { pm::clearMessageBoxLog(); }

    // Starts the program, answers the start-up questions, runs `steps` on
    // the main window and exits through Software > Exit.
    void run(const std::function<void(automation::User&, HWND)>& steps)
    {
        int status = runProgram({}, [&](automation::User& user) {
            HWND frame = passStartupQuestions(user);
            ASSERT_NE(frame, 0u);
            steps(user, frame);
            user.chooseMenuItem(frame, IDM_EXIT);
        });
        EXPECT_EQ(status, 0);
    }
};

}  // namespace testing_support
