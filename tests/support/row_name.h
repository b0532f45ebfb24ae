// A test row's name from the words that describe it, for parameterised
// suites whose rows are already described by a phrase or a fixture file:
// "creating the new file" -> "CreatingTheNewFile", "empty.dat" -> "Empty".
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string rowName(std::string_view words)
{
    if (const std::size_t dot = words.rfind('.');
        dot != std::string_view::npos && dot > 0 && words.find(' ') == std::string_view::npos)
        words = words.substr(0, dot);  // a fixture file: its name without the extension
    std::string name;
    bool startOfWord = true;
    for (char c : words) {
        const auto ch = static_cast<unsigned char>(c);
        if (c == '\'')
            continue;  // "batch's" is one word
        if (!std::isalnum(ch)) {
            startOfWord = true;
            continue;
        }
        name += startOfWord ? static_cast<char>(std::toupper(ch)) : c;
        startOfWord = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// For INSTANTIATE_TEST_SUITE_P: names each row by one of its text fields.
template <auto Field>
struct RowNamedBy {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return rowName(info.param.*Field);
    }
};

}  // namespace testing_support
