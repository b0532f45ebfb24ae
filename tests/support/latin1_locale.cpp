/*
 * Compiles a locale with localedef into a scratch folder, then points LOCPATH at it and switches
 * the process over. Each step that fails leaves its reason in why_ and ends the constructor with
 * active_ still false. The destructor undoes the steps whether or not they all succeeded.
 */
#include "tests/support/latin1_locale.h"

#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace testing_support {

namespace {
constexpr const char* kName = "en_US.ISO-8859-1";
}

Latin1Locale::Latin1Locale()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brinekeg-locale-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why_ = "cannot make a scratch folder";
        return;
    }
    folder_ = pattern;
    const std::string command =
        "localedef -i en_US -f ISO-8859-1 '" + folder_ + "/" + kName + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        why_ = "localedef cannot make " + std::string(kName) + " (is the locales package installed?)";
        return;
    }
    // setlocale searches the folder LOCPATH names, so this must come before the call.
    setenv("LOCPATH", folder_.c_str(), 1);
    if (!std::setlocale(LC_ALL, kName)) {
        why_ = "the new locale cannot be switched on";
        return;
    }
    // The point of the locale: é is a letter in it.
    active_ = std::isalpha(0xE9) != 0;
    if (!active_)
        why_ = "the locale does not take 0xE9 for a letter";
}

Latin1Locale::~Latin1Locale()
{
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

}  // namespace testing_support
