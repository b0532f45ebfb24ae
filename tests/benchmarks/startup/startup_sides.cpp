/*
 * Prepares a side's folders and environment once, then starts it as often as asked and times each
 * start. MakeScratch comes first: callers root the sides in the folder it sets, and Die deletes
 * that folder on failure. MakeSide lays out the folders and data file; Sample takes the side
 * through Start, the window watch and WaitForEnd. The folders stay between samples, so a later
 * start finds what an earlier one left there.
 */
#include "tests/benchmarks/startup/startup_sides.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace startup_benchmark {

namespace {

// Counted from before the fork, so it covers the whole start; kCloseLimit counts from the request
// to close.
constexpr auto kAnswerLimit = std::chrono::seconds(60);
constexpr auto kCloseLimit = std::chrono::seconds(30);

}  // namespace

std::string scratch;

void Die(const std::string& what)
{
    std::fprintf(stderr, "startup_benchmark: %s\n", what.c_str());
    // std::exit does not unwind main, so the folder must go here; while scratch is still empty
    // there is nothing to remove.
    if (!scratch.empty())
        std::filesystem::remove_all(scratch);
    std::exit(2);  // the X server and any side still running end with us
}

void MakeScratch(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern, and scratch is set only once the
    // folder exists.
    if (!::mkdtemp(pattern.data()))
        Die("no scratch folder");
    scratch = pattern;
}

namespace {


// The variables a desktop session would lend the child and this one must
// not: each side gets the benchmark's display and folders of its own.
bool replacedVariable(const char* entry)
{
    static const char* const names[] = {
        "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "HELP", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
        "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "SESSION_MANAGER"};
    for (const char* name : names) {
        const std::size_t length = std::strlen(name);
        // The '=' must follow at once: "HOME=/x" matches HOME, "HOMEPAGE=/x" does not.
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
            return true;
    }
    return false;
}

void MakeFolder(const std::string& path, mode_t mode = 0755)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The umask can narrow the mode of a new folder, so chmod sets it exactly.
    if (error || ::chmod(path.c_str(), mode) != 0)
        Die("cannot make the folder " + path);
}

}  // namespace

Side MakeSide(const char* name, std::string executable, std::string title, const std::string& root,
              const std::string& display, const std::string& catalogue)
{
    // The name becomes the folder, so sides under one root need different names.
    Side side{name, std::move(executable), std::move(title), root + "/" + name, {}};
    for (const char* folder : {"home", "config", "data", "cache", "state", "run"})
        MakeFolder(side.folder + "/" + folder);
    // The XDG runtime folder must be open to its owner alone.
    MakeFolder(side.folder + "/runtime", 0700);
    // The temporary stream closes at the end of this statement, so the file is written out before
    // any start.
    std::ofstream(side.folder + "/run/PIRATE.DAT", std::ios::binary) << catalogue;
    for (char** entry = environ; *entry; ++entry) {
        if (!replacedVariable(*entry))
            side.environment.emplace_back(*entry);
    }
    side.environment.push_back("DISPLAY=" + display);
    side.environment.push_back("QT_QPA_PLATFORM=xcb");
    side.environment.push_back("HOME=" + side.folder + "/home");
    side.environment.push_back("XDG_CONFIG_HOME=" + side.folder + "/config");
    side.environment.push_back("XDG_DATA_HOME=" + side.folder + "/data");
    side.environment.push_back("XDG_CACHE_HOME=" + side.folder + "/cache");
    side.environment.push_back("XDG_STATE_HOME=" + side.folder + "/state");
    side.environment.push_back("XDG_RUNTIME_DIR=" + side.folder + "/runtime");
    return side;
}

namespace {

std::string LogOf(const Side& side)
{
    return side.folder + "/output.log";
}

std::string Tail(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // A log of 5000 bytes is cut to bytes 1000 to 4999.
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

pid_t Start(const Side& side)
{
    // These pointers borrow from side, and are built before the fork so that the child makes only
    // system calls.
    std::vector<char*> argv{const_cast<char*>(side.executable.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : side.environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const std::string run = side.folder + "/run";
    const std::string log = LogOf(side);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a side never outlives the benchmark
        // If the parent died before prctl took effect, no signal would come; the changed parent id
        // reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        // Appending keeps the output of a side's earlier starts in the same log.
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (output < 0 || ::chdir(run.c_str()) != 0)
            ::_exit(127);
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Only a failed fork shows here; a failed exec ends the child with 127.
    if (pid < 0)
        Die("cannot start " + side.executable);
    return pid;
}

// The exit status once it ends by itself within limit, or -1 after it had
// to be killed.
int WaitForEnd(pid_t pid, Clock::duration limit)
{
    const Clock::time_point until = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < until) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        // Death by signal 11 gives 139, so it cannot pass for status 0.
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

}  // namespace

double Sample(WindowWatch& watch, const Side& side)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(side);
    const FirstAnswer answer = watch.WaitForFirstAnswer(pid, side.title, start + kAnswerLimit);
    if (!answer.answered) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The message, log tail included, is put together before Die deletes the log.
        Die(std::string(side.name) + ": " + answer.problem + "; its output:\n" + Tail(LogOf(side)));
    }
    // Uses the time the answer arrived, so closing the window and the 5 ms polling in WaitForEnd
    // add nothing.
    const double ms = std::chrono::duration<double, std::milli>(answer.at - start).count();
    watch.AskToClose(answer.window);
    // Waiting here also keeps one side's shutdown out of the next sample.
    const int status = WaitForEnd(pid, kCloseLimit);
    if (status != 0) {
        Die(std::string(side.name) + (status < 0 ? ": did not end when its window was closed"
                                                 : ": ended with status " + std::to_string(status)) +
            "; its output:\n" + Tail(LogOf(side)));
    }
    return ms;
}


std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace startup_benchmark
