// An X server of our own (Xvfb) on a free display, for a test or benchmark
// that needs a display nothing else draws on.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class PrivateXServer {
public:
    // Starts Xvfb on a free display and waits until it takes clients; on
    // failure display() is empty and problem() says why.
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return display_; }  // ":N"
    const std::string& problem() const { return problem_; }

    // Whether this machine has Xvfb at all.
    static bool Installed();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

}  // namespace testing_support
