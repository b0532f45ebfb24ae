// Writing data-file text in tests: CR LF lines, padded columns, entries.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

namespace testing_support {

inline std::string lines(std::initializer_list<std::string> all)
{
    std::string out;
    for (const std::string& l : all)
        out += l + "\r\n";
    return out;
}

inline std::string padded(std::string text, size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The four lines of one entry as the data file holds them.
inline std::string entryLines(const std::string& name, const std::string& version, const std::string& letters,
                              int disks, const std::string& install, const std::string& run,
                              const std::string& comment)
{
    return lines({"%SOFTWARE", padded(padded(name, 31) + version, 46) + letters + std::to_string(disks),
                  padded(padded(install, 31) + run, 62), comment});
}

}  // namespace testing_support
