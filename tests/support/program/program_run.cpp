/*
 * Runs the program on the calling thread while a second thread plays the user, and returns only
 * when both have ended.
 */
#include "tests/support/program/program_run.h"

#include <thread>

#include "app/startup.h"
#include "resources/Brinekeg.h"

namespace testing_support {

int runProgram(const std::vector<std::string>& arguments, const std::function<void(automation::User&)>& user)
{
    std::vector<std::string> args = {"brinekeg"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of args, so args must be complete before they are
    // taken: a later insertion could move the strings.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::thread actor([&] {
        automation::User u;
        user(u);
    });
    int status = RunBrinekeg(static_cast<int>(args.size()), argv.data());
    actor.join();
    return status;
}

}  // namespace testing_support

namespace testing_support {

HWND passStartupQuestions(automation::User& user, ULONG defaultBooty)
{
    if (!user.answerMessageBox(MBID_OK))
        return 0;
    if (!user.answerMessageBox(defaultBooty))
        return 0;
    return user.waitForTopLevel(ID_MAINWINDOW);
}

}  // namespace testing_support
