// Where the user's own files go: the home directory and the XDG base
// directories, looked up the same way for the profile and the drive
// configuration.
#pragma once

#include <string>

namespace platform {

// $HOME when it is an absolute path, else the home of the user's password
// entry when that is absolute; empty when neither is.
std::string homeDirectory();

enum class XdgBase {
    Config,  // $XDG_CONFIG_HOME, else ~/.config
    Data,    // $XDG_DATA_HOME, else ~/.local/share
    State,   // $XDG_STATE_HOME, else ~/.local/state
};

// The base directory: its variable when that is an absolute path (a relative
// one would make the files follow the current directory), else its default
// under the home directory; empty when there is no home either.
std::string xdgBaseDirectory(XdgBase base);

// The program's own folder under a base directory ("<base>/brinekeg"), or
// empty when there is no base directory.
std::string programDirectory(XdgBase base);

}  // namespace platform
