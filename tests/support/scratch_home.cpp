/*
 * Makes a temporary directory, moves the process into it and points the configuration, data and
 * state variables there. The SavedEnvironment members have read the old values before the
 * constructor body changes them, and restore them after the destructor body has run.
 */
#include "tests/support/scratch_home.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

ScratchHome::ScratchHome()
{
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
    oldCwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
    setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
    unsetenv("HELP");
}

ScratchHome::~ScratchHome()
{
    // Errors are dropped so that the destructor does not throw. The process leaves the directory
    // before it is removed.
    std::error_code ignored;
    std::filesystem::current_path(oldCwd_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchHome::write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::path p = file(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ScratchHome::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
