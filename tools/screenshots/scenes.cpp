#include "tools/screenshots/scenes.h"

#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"

using automation::User;

std::vector<Scene> Scenes()
{
    return {
        {"message-13-no-help.png",
         [](User& user) { return user.waitForMessageBox().box; },
         [](User& user, HWND) { user.answerMessageBox(MBID_OK); }},
        {"main-window.png",
         [](User& user) { return user.waitForTopLevel(ID_MAINWINDOW); },
         [](User&, HWND) {}},
    };
}
