// Start-up as a user meets it: the program on an empty catalogue against a
// bare Qt Widgets program that shows one main window (bare_qt/), each from
// just before its fork and exec to the first event it answers. Every sample is a fresh process on the
// benchmark's own X server, the two sides in turns in one run, each with a
// home and XDG folders of its own in a scratch folder.
// "The first answered event": as soon as the side's main window is mapped,
// the benchmark sends it the window system's ping (_NET_WM_PING); the time
// runs until the answer comes back. Qt answers it from its event loop on the
// GUI thread, which in the program runs only once start-up is done and its
// message loop waits for input; a message box or any other window shown
// first ends the run with a failure instead of a figure. Then the window is
// closed as a window manager's close button does, and the side must end with
// status 0.
// Run by hand:  build/tests/benchmarks/startup/startup_benchmark [rounds]
// One side alone, for a profiler:  ... --only program|baseline [samples]
// It measures and prints; it passes no judgement. Without Xvfb it measures
// nothing and ends with status 77.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/private_x_server.h"
#include "tests/benchmarks/startup/window_watch.h"
#include "tests/support/side_by_side.h"

extern char** environ;

namespace {

using startup_benchmark::Clock;
using startup_benchmark::FirstAnswer;
using testing_support::PrivateXServer;
using startup_benchmark::WindowWatch;

constexpr int kSkipped = 77;
constexpr auto kAnswerLimit = std::chrono::seconds(60);
constexpr auto kCloseLimit = std::chrono::seconds(30);

// The smallest file the program reads as an empty catalogue: the signature,
// the version and no entries.
constexpr const char* kEmptyCatalogue = "BRINEKEG\r\n%VERSION=1.10\r\n%NUMENTRYS=0\r\n";

std::string scratch;  // removed when the run fails as well

[[noreturn]] void Die(const std::string& what)
{
    std::fprintf(stderr, "startup_benchmark: %s\n", what.c_str());
    if (!scratch.empty())
        std::filesystem::remove_all(scratch);
    std::exit(2);  // the X server and any side still running end with us
}

// What is started, and where.
struct Side {
    const char* name;        // for the report
    std::string executable;
    std::string title;       // of its main window
    std::string folder;      // its scratch folder
    std::vector<std::string> environment;
};

// The variables a desktop session would lend the child and this one must
// not: each side gets the benchmark's display and folders of its own.
bool replacedVariable(const char* entry)
{
    static const char* const names[] = {
        "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "HELP", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
        "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "SESSION_MANAGER"};
    for (const char* name : names) {
        const std::size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
            return true;
    }
    return false;
}

void MakeFolder(const std::string& path, mode_t mode = 0755)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || ::chmod(path.c_str(), mode) != 0)
        Die("cannot make the folder " + path);
}

// Its folders (home, config, data, cache, state, runtime, and "run", the
// current folder, holding the empty catalogue as PIRATE.DAT) and its
// environment.
Side MakeSide(const char* name, std::string executable, std::string title, const std::string& root,
              const std::string& display)
{
    Side side{name, std::move(executable), std::move(title), root + "/" + name, {}};
    for (const char* folder : {"home", "config", "data", "cache", "state", "run"})
        MakeFolder(side.folder + "/" + folder);
    MakeFolder(side.folder + "/runtime", 0700);
    std::ofstream(side.folder + "/run/PIRATE.DAT", std::ios::binary) << kEmptyCatalogue;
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
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

pid_t Start(const Side& side)
{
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
        if (::getppid() != parent)
            ::_exit(127);
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (output < 0 || ::chdir(run.c_str()) != 0)
            ::_exit(127);
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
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
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// One start of the side, in milliseconds from before the fork to the answer.
double Sample(WindowWatch& watch, const Side& side)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(side);
    const FirstAnswer answer = watch.WaitForFirstAnswer(pid, side.title, start + kAnswerLimit);
    if (!answer.answered) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        Die(std::string(side.name) + ": " + answer.problem + "; its output:\n" + Tail(LogOf(side)));
    }
    const double ms = std::chrono::duration<double, std::milli>(answer.at - start).count();
    watch.AskToClose(answer.window);
    const int status = WaitForEnd(pid, kCloseLimit);
    if (status != 0) {
        Die(std::string(side.name) + (status < 0 ? ": did not end when its window was closed"
                                                 : ": ended with status " + std::to_string(status)) +
            "; its output:\n" + Tail(LogOf(side)));
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool only = argc >= 3 && std::strcmp(argv[1], "--only") == 0;
    const int rounds = only ? (argc >= 4 ? std::atoi(argv[3]) : 21) : (argc >= 2 ? std::atoi(argv[1]) : 21);
    if (rounds < 1 || (only && std::strcmp(argv[2], "program") != 0 && std::strcmp(argv[2], "baseline") != 0))
        Die("usage: startup_benchmark [rounds] | --only program|baseline [samples]");
    if (!PrivateXServer::Installed()) {
        std::printf("Xvfb is not installed: nothing measured\n");
        return kSkipped;
    }
    PrivateXServer server;
    if (server.display().empty())
        Die(server.problem());
    WindowWatch watch(server.display());
    if (!watch.connected())
        Die("cannot connect to " + server.display());

    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        Die("no scratch folder");
    scratch = pattern;
    const Side program = MakeSide("program", BRINEKEG_PROGRAM, "Brinekeg", scratch, server.display());
    const Side baseline = MakeSide("baseline", BARE_QT_WINDOW, "Bare Qt main window", scratch, server.display());

    if (only) {
        const Side& side = std::strcmp(argv[2], "program") == 0 ? program : baseline;
        for (int i = 0; i < rounds; ++i)
            std::printf("%.3f\n", Sample(watch, side));
        std::filesystem::remove_all(scratch);
        return 0;
    }

    side_by_side::Pair pair{"Start-up to the first answered event", "brinekeg, empty catalogue",
                            "bare QMainWindow", 1.5, {}, {}};
    // Not counted: the first start of each finds its profile and the
    // caches of this run's home empty, and the binaries perhaps not yet read.
    Sample(watch, program);
    Sample(watch, baseline);
    for (int round = 0; round < rounds; ++round) {
        if (side_by_side::ProgramFirst(round)) {
            pair.programMs.push_back(Sample(watch, program));
            pair.baselineMs.push_back(Sample(watch, baseline));
        } else {
            pair.baselineMs.push_back(Sample(watch, baseline));
            pair.programMs.push_back(Sample(watch, program));
        }
    }
    std::printf("every sample a fresh process on a private X server (Xvfb %s), from fork to the answer of a "
                "ping sent when the main window is mapped; %d rounds after one warm-up start of each\n",
                server.display().c_str(), rounds);
    side_by_side::PrintHeader();
    side_by_side::Print(pair);
    std::filesystem::remove_all(scratch);
    return 0;
}
