// A single-byte locale in which bytes above 127 are letters (ISO-8859-1), made
// for the test with localedef in a scratch folder and switched on for the
// whole process while the object lives; the "C" locale comes back after.
#pragma once

#include <string>

namespace testing_support {

class Latin1Locale {
public:
    Latin1Locale();
    ~Latin1Locale();
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;

    // False when the machine cannot make one (no localedef or locale sources).
    bool active() const { return active_; }
    const std::string& why() const { return why_; }

private:
    std::string folder_;
    bool active_ = false;
    std::string why_;
};

}  // namespace testing_support
