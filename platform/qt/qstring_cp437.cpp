#include "platform/qt/qstring_cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/base/cp437.h"

namespace pmqt {

namespace {

// Characters people type for a glyph the code page shows under another code
// point: Greek beta for the sharp s, Greek mu for the micro sign, the ohm
// sign for omega.
constexpr std::array<std::pair<char32_t, unsigned char>, 3> kAliases = {{
    {0x03B2, 0xE1},
    {0x03BC, 0xE6},
    {0x2126, 0xEA},
}};

using ReverseEntry = std::pair<char32_t, unsigned char>;

std::array<ReverseEntry, 128 + kAliases.size()> buildReverse()
{
    std::array<ReverseEntry, 128 + kAliases.size()> table{};
    for (std::size_t i = 0; i < 128; ++i) {
        const auto byte = static_cast<unsigned char>(0x80 + i);
        table[i] = {platform::cp437ToUnicode(byte), byte};
    }
    for (std::size_t i = 0; i < kAliases.size(); ++i)
        table[128 + i] = kAliases[i];
    std::sort(table.begin(), table.end());
    return table;
}

const auto& reverseTable()
{
    static const auto table = buildReverse();
    return table;
}

}  // namespace

char16_t cp437ToUnicode(unsigned char byte)
{
    return platform::cp437ToUnicode(byte);
}

std::optional<unsigned char> unicodeToCp437(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    const auto& table = reverseTable();
    auto it = std::lower_bound(table.begin(), table.end(), character,
                               [](const ReverseEntry& e, char32_t c) { return e.first < c; });
    if (it == table.end() || it->first != character)
        return std::nullopt;
    return it->second;
}

QString FromCp437(std::string_view text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text)
        result.append(QChar(cp437ToUnicode(static_cast<unsigned char>(c))));
    return result;
}

std::string toCp437(const QString& text, Unmappable unmappable)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t c : text.toUcs4()) {
        if (auto byte = unicodeToCp437(c))
            result.push_back(static_cast<char>(*byte));
        else if (unmappable == Unmappable::Question)
            result.push_back('?');
    }
    return result;
}

}  // namespace pmqt
