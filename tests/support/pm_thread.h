// Connects the calling thread to the window services for the length of a
// scope, and runs its message loop for a while where a test needs it.
#pragma once

#include <chrono>
#include <functional>

#include "platform/pm/win.h"

namespace testing_support {

class PmThread {
public:
    PmThread();
    ~PmThread();
    PmThread(const PmThread&) = delete;
    PmThread& operator=(const PmThread&) = delete;

    HAB hab() const { return hab_; }
    HMQ hmq() const { return hmq_; }

    // Dispatches messages until `done` holds or the limit passes; returns done().
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Dispatches whatever is queued now.
    void pumpPending();

private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
};

}  // namespace testing_support
