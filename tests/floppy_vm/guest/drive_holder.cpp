/*
 * Parent and child talk over two pipes: the child's standard output carries one line with its
 * DosOpen result, and closing the parent's end of the child's standard input tells it to let go.
 * The constructor runs the spawn and reads the answer, release() closes the pipe and reaps the
 * child, and HoldDriveUntilReleased is what the child runs.
 */
#include "tests/floppy_vm/guest/drive_holder.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/floppy_vm/guest/drive_access.h"

extern char** environ;

namespace floppy_vm {

namespace {

constexpr int AnswerTimeoutMs = 5000;

// One line from fd within the time-out; empty when none came.
std::string ReadLine(int fd)
{
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, AnswerTimeoutMs) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

}  // namespace

DriveHolder::DriveHolder(const std::string& driveName)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The child must not keep the write end of its own input, or its read would never see the end
    // of file.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const char* argv[] = {"/proc/self/exe", "--hold-drive", driveName.c_str(), nullptr};
    if (posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // With the parent's copy closed, a child that dies without answering ends ReadLine at once by
    // end of file.
    close(fromChild[1]);
    toChild_ = toChild[1];
    std::string answer = pid_ > 0 ? ReadLine(fromChild[0]) : "";
    close(fromChild[0]);
    if (!answer.empty())
        openResult_ = static_cast<APIRET>(std::strtoul(answer.c_str(), nullptr, 10));
}

DriveHolder::~DriveHolder()
{
    release();
}

void DriveHolder::release()
{
    if (toChild_ >= 0)
        close(toChild_);
    toChild_ = -1;
    if (pid_ > 0) {
        // The holder ends when its input does; one that does not is killed,
        // so that a hung holder cannot hang the test.
        int status = 0;
        // waitpid gives 0 while the child runs. After 500 sleeps of 10 ms the child is killed, and
        // the loop goes on until it is reaped.
        for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
            if (waited >= AnswerTimeoutMs)
                kill(pid_, SIGKILL);
            usleep(10 * 1000);
        }
    }
    // Clearing the id makes a second release() harmless, as when the destructor follows an
    // explicit call.
    pid_ = -1;
}

int HoldDriveUntilReleased(const char* driveName)
{
    HFILE drive = 0;
    APIRET rc = OpenDrive(driveName, drive);
    std::printf("%lu\n", static_cast<unsigned long>(rc));
    // Standard output is a pipe here and so fully buffered; unflushed, the answer would stay in
    // this process while the parent waits.
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) { }
    if (rc == NO_ERROR)
        DosClose(drive);
    return 0;
}

}  // namespace floppy_vm
