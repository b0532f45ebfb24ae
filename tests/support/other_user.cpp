/*
 * Forks a child that gives up root, runs the work there and carries its report back through a
 * pipe. The child's exit status becomes the outcome's status. When the test does not run as root,
 * the child simply keeps the current user.
 */
#include "tests/support/other_user.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;

// A write may take only part of the text, so it goes on from where the last one stopped.
bool writeAll(int fd, const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

OtherUser otherUser()
{
    if (::geteuid() != 0)
        return {::geteuid(), ::getegid()};
    if (const passwd* p = ::getpwnam("nobody"))
        return {p->pw_uid, p->pw_gid};
    return {kNobody, kNobody};
}

bool canMakeAnotherUsersFile()
{
    return ::geteuid() == 0;
}

ChildOutcome runAsOtherUser(const std::function<int(std::string& report)>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    // Output still buffered here would be copied into the child and come out twice, since the
    // child flushes its streams too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (child == 0) {
        ::close(fds[0]);
        const OtherUser user = otherUser();
        // Groups go first: after setuid the process no longer has the right to change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(125);
        std::string report;
        const int status = work(report);
        writeAll(fds[1], report);
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    // Reading comes before waiting, because a report larger than the pipe holds would block the
    // child while the parent waited for its exit.
    outcome.report = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void giveToOtherUser(const std::string& path, bool tree)
{
    // lchown changes a symbolic link itself and not its target.
    const OtherUser user = otherUser();
    ::lchown(path.c_str(), user.uid, user.gid);
    if (!tree || !std::filesystem::is_directory(path))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        ::lchown(entry.path().c_str(), user.uid, user.gid);
}

}  // namespace testing_support
