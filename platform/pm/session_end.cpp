// A signal handler may do next to nothing: it writes the signal's number to
// a pipe. A thread of ours reads the pipe and posts the message; posting is
// safe from any thread.
#include "platform/pm/session_end.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

namespace {

// Shares the pipe with the signal numbers; no signal has the number 0, so this byte cannot be
// mistaken for one.
constexpr unsigned char STOP_WATCHING = 0;

struct WatchedSignal {
    int number;
    SessionEnd why;
};

// The position in this table matters: entry i's earlier handling is kept in Watch::previous[i],
// both when handlers are installed and when they are put back.
constexpr WatchedSignal watchedSignals[] = {
    {SIGTERM, SessionEnd::Terminated},
    {SIGHUP, SessionEnd::HungUp},
};

struct SessionEndName {
    SessionEnd why;
    PCSZ name;
};

constexpr SessionEndName sessionEndNames[] = {
    {SessionEnd::Terminated, "SIGTERM"},
    {SessionEnd::HungUp, "SIGHUP"},
    {SessionEnd::DesktopEnds, "the desktop session ends"},
    {SessionEnd::DisplayLost, "the display is gone"},
};

// The pipe's write end, the only thing the handler touches.
std::atomic<int> wakeFd{-1};

// The mutex guards window, message and readFd against the reader thread and reporting threads. The
// reader and previous fields are used without it, by PmWatchSessionEnd and
// PmStopWatchingSessionEnd alone.
struct Watch {
    std::mutex mutex;
    HWND window = 0;
    ULONG message = 0;
    int readFd = -1;
    std::thread reader;
    struct sigaction previous[std::size(watchedSignals)]{};
};

// Never destroyed: the display's loss is reported from exit(), after static
// objects may already be gone.
Watch& watch()
{
    static Watch* instance = new Watch;
    return *instance;
}

void onSignal(int number)
{
    // write() may change errno, and the interrupted code may be just about to read its own value,
    // so it is put back before returning.
    const int saved = errno;
    const int fd = wakeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

SessionEnd reasonOf(int number)
{
    for (const WatchedSignal& s : watchedSignals) {
        if (s.number == number) {
            return s.why;
        }
    }
    return SessionEnd::Terminated;
}

// Posts while holding the mutex, so once PmStopWatchingSessionEnd has cleared the window no later
// post can use it. With no window named the report is dropped.
void post(SessionEnd why)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> guard(w.mutex);
    if (w.window) {
        WinPostMsg(w.window, w.message, MPFROMLONG(static_cast<ULONG>(why)), 0);
    }
}

// Runs on the reader thread until the stop byte, the end of the pipe or a read error other than
// EINTR. SIGTERM arriving as byte 15, for example, is posted as SessionEnd::Terminated.
void readSignals(int fd)
{
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || byte == STOP_WATCHING) {
            return;
        }
        post(reasonOf(byte));
    }
}

bool ownedByThisThread(HWND window)
{
    const std::shared_ptr<pm::MessageQueue> mine = pm::currentQueue();
    pm::WindowLockGuard lock(pm::windowLock());
    const pm::Window* w = pm::findWindow(window);
    // The test of mine keeps a thread without a queue from matching a window whose queue is null
    // too.
    return mine && w && w->queue == mine;
}

}  // namespace

BOOL PmWatchSessionEnd(HWND window, ULONG message)
{
    // Ends an earlier watch first: assigning to a std::thread that is still joinable terminates
    // the process, and previous would otherwise record onSignal itself as the handling to restore.
    PmStopWatchingSessionEnd();
    Watch& w = watch();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return FALSE;
    }
    // A full pipe drops a signal rather than block the handler; one byte
    // waiting is enough to close.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    {
        std::lock_guard<std::mutex> guard(w.mutex);
        w.window = window;
        w.message = message;
        w.readFd = fds[0];
    }
    // The pipe and its reader are in place before any handler is installed, so the first signal
    // already finds somewhere to write.
    wakeFd.store(fds[1]);
    w.reader = std::thread(readSignals, fds[0]);

    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
        if (sigaction(watchedSignals[i].number, &action, &w.previous[i]) != 0) {
            PmStopWatchingSessionEnd();
            return FALSE;
        }
    }
    return TRUE;
}

void PmStopWatchingSessionEnd()
{
    Watch& w = watch();
    const int fd = wakeFd.load();
    if (fd < 0) {
        return;
    }
    // Handlers go first, so new signals get their earlier handling while the pipe is taken down.
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
        sigaction(watchedSignals[i].number, &w.previous[i], nullptr);
    }
    const unsigned char stop = STOP_WATCHING;
    while (::write(fd, &stop, 1) < 0 && errno == EINTR) { }
    // Joined without holding the mutex, because the reader may be waiting for it in post(). Signal
    // bytes written before the stop byte are read, and posted, first.
    if (w.reader.joinable()) {
        w.reader.join();
    }
    // Cleared before the close, so that later users of wakeFd do not pick up a descriptor number
    // the system may reuse. It also makes a second stop return early.
    wakeFd.store(-1);
    ::close(fd);
    std::lock_guard<std::mutex> guard(w.mutex);
    ::close(w.readFd);
    w.readFd = -1;
    w.window = 0;
    w.message = 0;
}

void PmReportSessionEnd(SessionEnd why)
{
    Watch& w = watch();
    HWND window = 0;
    ULONG message = 0;
    {
        // Only copies are taken under the mutex. It is not recursive, and both post() and a window
        // procedure that stops the watch lock it again.
        std::lock_guard<std::mutex> guard(w.mutex);
        window = w.window;
        message = w.message;
    }
    if (!window) {
        return;
    }
    if (why == SessionEnd::DisplayLost && ownedByThisThread(window)) {
        WinSendMsg(window, message, MPFROMLONG(static_cast<ULONG>(why)), 0);
    } else {
        post(why);
    }
}

PCSZ PmSessionEndName(SessionEnd why)
{
    for (const SessionEndName& n : sessionEndNames) {
        if (n.why == why) {
            return n.name;
        }
    }
    // Reached for a value that has no entry in the table.
    return "the session ends";
}
