// Restores an environment variable when the scope ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class SavedEnvironment {
public:
    explicit SavedEnvironment(const char* name) : name_(name)
    {
        // Copied at once, because a later setenv may invalidate the pointer getenv returned.
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedEnvironment()
    {
        if (value_)
            ::setenv(name_, value_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set, which the destructor restores by unsetting it.
    std::optional<std::string> value_;
};

}  // namespace testing_support
