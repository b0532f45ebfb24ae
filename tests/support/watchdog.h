// Ends the test process with a message when a test that runs a message loop
// has not finished in time, so a fault fails the suite instead of hanging it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit, std::string what = "test");
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false;  // the thread is waiting
    bool finished_ = false;
    std::string what_;
    std::thread thread_;
};

}  // namespace testing_support
