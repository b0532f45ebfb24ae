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

// Typed characters the code page has no byte for, as people write them
// without one. The no-break space has a byte, but it would be a space to
// anyone reading the data file.
struct NearForm {
    char32_t character;
    const char* form;
};
constexpr NearForm kNearForms[] = {
    {0x00A0, " "},    // no-break space
    {0x2007, " "},    // figure space
    {0x202F, " "},    // narrow no-break space
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2012, "-"},    // figure dash
    {0x2013, "-"},    // en dash
    {0x2014, "-"},    // em dash
    {0x2015, "-"},    // horizontal bar
    {0x2212, "-"},    // minus sign
    {0x2018, "'"},    // left single quotation mark
    {0x2019, "'"},    // right single quotation mark, the apostrophe
    {0x201A, "'"},    // single low-9 quotation mark
    {0x201B, "'"},    // single high-reversed-9 quotation mark
    {0x2032, "'"},    // prime
    {0x201C, "\""},   // left double quotation mark
    {0x201D, "\""},   // right double quotation mark
    {0x201E, "\""},   // double low-9 quotation mark
    {0x201F, "\""},   // double high-reversed-9 quotation mark
    {0x2033, "\""},   // double prime
    {0x2026, "..."},  // horizontal ellipsis
};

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

std::string typedAsCp437(char32_t character)
{
    for (const NearForm& near : kNearForms)
        if (near.character == character)
            return near.form;
    if (auto byte = unicodeToCp437(character))
        return std::string(1, static_cast<char>(*byte));
    return {};
}

std::string toCp437(const QString& text, Unmappable unmappable, bool* dropped)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    bool lost = false;
    for (char32_t c : text.toUcs4()) {
        if (unmappable == Unmappable::Nearest) {
            const std::string typed = typedAsCp437(c);
            result += typed;
            lost = lost || typed.empty();
        } else if (auto byte = unicodeToCp437(c)) {
            result.push_back(static_cast<char>(*byte));
        } else if (unmappable == Unmappable::Question) {
            result.push_back('?');
        } else {
            lost = true;
        }
    }
    if (dropped)
        *dropped = lost;
    return result;
}

}  // namespace pmqt
