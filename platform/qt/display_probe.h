// Qt ends the process when its platform plug-in cannot start, so before a
// QApplication exists we find out whether a display can be reached at all.
#pragma once

#include <optional>
#include <string>

namespace pmqt {

// The platform plug-in to start Qt with (with its options, as given in
// QT_QPA_PLATFORM), or nothing with the reason in *whyNot. Honours
// QT_QPA_PLATFORM; otherwise Wayland when WAYLAND_DISPLAY answers, else X11
// when DISPLAY accepts a connection.
std::optional<std::string> chooseQtPlatform(std::string* whyNot);

}  // namespace pmqt
