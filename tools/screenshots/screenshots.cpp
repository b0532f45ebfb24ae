// Runs the program headless in a scratch home, takes every scene's picture
// and exits; the exit status says whether every scene rendered.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/startup.h"
#include "platform/pm/pm.h"
#include "platform/qt/screenshot.h"
#include "resources/Brinekeg.h"
#include "tools/screenshots/scenes.h"

namespace {
// A small catalogue to look at, written where the program looks for it.
void copySampleCatalogue(const std::string& dir)
{
    std::filesystem::copy_file(BRINEKEG_SAMPLE_CATALOGUE, dir + "/PIRATE.DAT");
}

std::string makeScratchHome(bool withHelp)
{
    std::string dir = (std::filesystem::temp_directory_path() / "brinekeg-shots-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return {};
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    if (withHelp)
        setenv("HELP", BRINEKEG_HELP_DIR, 1);
    else
        unsetenv("HELP");
    std::filesystem::current_path(dir);
    copySampleCatalogue(dir);
    return dir;
}
}  // namespace

int main(int argc, char** argv)
{
    // --help: the help window's scenes, with the help library.
    const bool help = argc >= 2 && std::string(argv[1]) == "--help";
    if (argc < (help ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s [--help] <output directory>\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = std::filesystem::absolute(argv[help ? 2 : 1]);
    std::filesystem::create_directories(out);
    std::string home = makeScratchHome(help);
    if (home.empty())
        return 2;

    PrepareSceneDrives();
    int failures = 0;
    std::thread photographer([&] {
        automation::User user;
        for (const Scene& scene : help ? HelpScenes() : Scenes()) {
            HWND window = scene.show(user);
            std::string path = (out / scene.file).string();
            if (!window || !PmQtSaveWindowImageFromAnyThread(window, path.c_str())) {
                std::fprintf(stderr, "screenshots: %s did not render\n", scene.file.c_str());
                ++failures;
            } else {
                std::printf("screenshots: %s\n", path.c_str());
            }
            scene.done(user, window);
        }
        if (HWND frame = automation::User::findTopLevel(ID_MAINWINDOW))
            user.chooseMenuItem(frame, IDM_EXIT);
    });
    // Without the help library, the program starts with message 13.
    char name[] = "brinekeg";
    char* args[] = {name, nullptr};
    int status = RunBrinekeg(1, args);
    photographer.join();
    std::filesystem::remove_all(home);
    return status == 0 && failures == 0 ? 0 : 1;
}
