// A fresh directory for one test, made the current directory and the home
// of the user's configuration, data and state, so no test sees another's
// profile, drives, data file or copy log. Everything goes when the scope ends.
#pragma once

#include <string>

#include "tests/support/saved_environment.h"

namespace testing_support {

class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file below the scratch directory, making its folders.
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    SavedEnvironment config_{"XDG_CONFIG_HOME"};  // put back when the scope ends
    SavedEnvironment data_{"XDG_DATA_HOME"};
    SavedEnvironment state_{"XDG_STATE_HOME"};
    SavedEnvironment help_{"HELP"};
    std::string path_;
    std::string oldCwd_;
};

}  // namespace testing_support
