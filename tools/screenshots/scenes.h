// The windows to render: each scene leads the running program to a window
// as a user would, saves it, and leaves the program as it found it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/user.h"

struct Scene {
    std::string file;  // PNG file name
    // Brings the window up and returns it (0: the scene failed); `done` puts
    // things back once the picture is taken.
    std::function<HWND(automation::User&)> show;
    std::function<void(automation::User&, HWND)> done;
};

// Puts in the drives the copy scenes use (in memory: A holds an original,
// B a blank); before the program starts.
void PrepareSceneDrives();

// In the order they are taken, from the first message box at start-up on.
std::vector<Scene> Scenes();

// The help window, in a run with the help library: panels for a first copy,
// a link followed and Back, a long panel scrolled to its end.
std::vector<Scene> HelpScenes();
