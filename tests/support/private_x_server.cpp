#include "tests/support/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr int kStartLimitMs = 20000;
constexpr int kStopAttempts = 50;          // SIGTERMs, 100 ms apart
constexpr int kStopWaitsPerAttempt = 20;
constexpr useconds_t kStopWaitUs = 5000;

}  // namespace

bool PrivateXServer::Installed()
{
    return ::access(kXvfb, X_OK) == 0;
}

// -displayfd: the server picks a free display and writes its number once it
// listens. -noreset: it would reset whenever its last client left, and the
// program's display probe is a client that comes and goes.
PrivateXServer::PrivateXServer()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        problem_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server left behind, however the benchmark ends
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(fds[1], 3);  // dup2 clears close-on-exec on the copy
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(kXvfb, kXvfb, "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        problem_ = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&wait, 1, kStartLimitMs) == 1) {
        char buffer[32];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not say which display it serves";
        return;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
}

// The server can miss a SIGTERM that comes while it goes to sleep, and
// would then sleep on until its screen saver's time-out: it is asked again
// until it ends, and killed if it will not.
PrivateXServer::~PrivateXServer()
{
    if (pid_ <= 0)
        return;
    for (int asked = 0; asked < kStopAttempts; ++asked) {
        ::kill(pid_, SIGTERM);
        for (int waited = 0; waited < kStopWaitsPerAttempt; ++waited) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            ::usleep(kStopWaitUs);
        }
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
