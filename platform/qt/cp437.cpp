/*
 * Converts text between code page 437 bytes and Unicode in both directions. Values below 0x80 pass
 * through unchanged both ways, control codes included, so tables serve only the upper half. Bytes
 * index kHighHalf directly, while characters are searched in a sorted reverse table derived from
 * it plus kAliases. The string functions apply the single-character ones in a loop. Every byte
 * survives a trip to Unicode and back, but an alias does not: 0x03B2 becomes 0xE1, which reads
 * back as 0x00DF.
 */
#include "platform/qt/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pmqt {

namespace {

// Bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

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
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    for (std::size_t i = 0; i < kAliases.size(); ++i)
        table[128 + i] = kAliases[i];
    // Pairs order by code point first, which the binary search in UnicodeToCp437 relies on. No
    // alias repeats a code point of kHighHalf, so the keys are unique.
    std::sort(table.begin(), table.end());
    return table;
}

const auto& reverseTable()
{
    // Built on the first call; C++ makes this initialisation happen once even if threads race to
    // it.
    static const auto table = buildReverse();
    return table;
}

}  // namespace

char16_t Cp437ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? static_cast<char16_t>(byte) : kHighHalf[byte - 0x80];
}

std::optional<unsigned char> UnicodeToCp437(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    const auto& table = reverseTable();
    auto it = std::lower_bound(table.begin(), table.end(), character,
                               [](const ReverseEntry& e, char32_t c) { return e.first < c; });
    // The search stops at the first entry not below the character, which may be a larger one:
    // 0x20AC lands on 0x2126 and so has no byte.
    if (it == table.end() || it->first != character)
        return std::nullopt;
    return it->second;
}

QString FromCp437(std::string_view text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text)
        result.append(QChar(Cp437ToUnicode(static_cast<unsigned char>(c))));
    return result;
}

std::string ToCp437(const QString& text, Unmappable unmappable)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    // UCS-4 joins surrogate pairs, so a character outside the BMP yields one '?', not two. Without
    // Unmappable::Question it is dropped and the result is shorter.
    for (char32_t c : text.toUcs4()) {
        if (auto byte = UnicodeToCp437(c))
            result.push_back(static_cast<char>(*byte));
        else if (unmappable == Unmappable::Question)
            result.push_back('?');
    }
    return result;
}

}  // namespace pmqt
