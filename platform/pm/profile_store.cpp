// The user profile's file format.
//
// A text file, one key per line, so that a damaged line loses only its key:
//
//   # comment lines start with '#'; blank lines are ignored
//   <application> TAB <key> TAB <value> TAB <check> LF
//
// <application> and <key> are the names' bytes, with every byte outside
// '!'..'~' and every '%' written as %XX (two upper-case hex digits).
// <value> is the value's bytes as pairs of hex digits (empty for a value of
// no bytes), so NULs and bytes after them survive exactly. <check> is the
// CRC-32 (IEEE 802.3) of everything before the last TAB, as eight hex digits;
// a line whose check does not match, or that is cut short, is skipped. When
// a key appears on more than one line, the last readable line wins.
#include "platform/pm/profile_store.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pm {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

std::uint32_t crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

void appendHexByte(std::string& out, unsigned char byte)
{
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0xF];
}

bool isPlainNameByte(unsigned char byte)
{
    return byte > ' ' && byte <= '~' && byte != '%';
}

std::string escapeName(std::string_view name)
{
    std::string out;
    for (unsigned char byte : name) {
        if (isPlainNameByte(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            appendHexByte(out, byte);
        }
    }
    return out;
}

std::optional<std::string> unescapeName(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(field[i]);
        if (byte != '%') {
            if (!isPlainNameByte(byte)) {
                return std::nullopt;
            }
            out += static_cast<char>(byte);
            continue;
        }
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        const int high = hexValue(field[i + 1]);
        const int low = hexValue(field[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (out.empty() || out.size() > maxProfileNameBytes) {
        return std::nullopt;
    }
    return out;
}

std::string encodeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size() * 2);
    for (unsigned char byte : value) {
        appendHexByte(out, byte);
    }
    return out;
}

std::optional<std::string> decodeValue(std::string_view field)
{
    if (field.size() % 2 != 0 || field.size() / 2 > maxProfileValueBytes) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(field.size() / 2);
    for (std::size_t i = 0; i < field.size(); i += 2) {
        const int high = hexValue(field[i]);
        const int low = hexValue(field[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

std::string checkField(std::string_view checked)
{
    const std::uint32_t crc = crc32(checked);
    std::string out;
    for (int shift = 28; shift >= 0; shift -= 4) {
        out += hexDigits[(crc >> shift) & 0xF];
    }
    return out;
}

// Hex digits compared without regard to case, as hand-edited files may
// write them either way.
bool sameHexDigits(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (hexValue(a[i]) < 0 || hexValue(a[i]) != hexValue(b[i])) {
            return false;
        }
    }
    return true;
}

// Splits a line at TABs into exactly four fields.
std::optional<std::array<std::string_view, 4>> splitFields(std::string_view line)
{
    std::array<std::string_view, 4> fields;
    for (std::size_t n = 0; n < 3; ++n) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return std::nullopt;
        }
        fields[n] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    if (line.find('\t') != std::string_view::npos) {
        return std::nullopt;
    }
    fields[3] = line;
    return fields;
}

struct ParsedLine {
    std::string app;
    std::string key;
    std::string value;
};

std::optional<ParsedLine> parseLine(std::string_view line)
{
    const auto fields = splitFields(line);
    if (!fields) {
        return std::nullopt;
    }
    const std::string_view checked = line.substr(0, line.size() - (*fields)[3].size() - 1);
    if (!sameHexDigits((*fields)[3], checkField(checked))) {
        return std::nullopt;
    }
    auto app = unescapeName((*fields)[0]);
    auto key = unescapeName((*fields)[1]);
    auto value = decodeValue((*fields)[2]);
    if (!app || !key || !value) {
        return std::nullopt;
    }
    return ParsedLine{std::move(*app), std::move(*key), std::move(*value)};
}

}  // namespace

std::string formatProfile(const ProfileEntries& entries)
{
    std::string text = "# Brinekeg user profile: application, key, value (hex), CRC-32\n";
    for (const auto& [name, value] : entries) {
        std::string line =
            escapeName(name.first) + '\t' + escapeName(name.second) + '\t' + encodeValue(value);
        text += line + '\t' + checkField(line) + '\n';
    }
    return text;
}

ProfileEntries parseProfile(std::string_view text)
{
    ProfileEntries entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (auto parsed = parseLine(line)) {
            entries[{std::move(parsed->app), std::move(parsed->key)}] = std::move(parsed->value);
        }
    }
    return entries;
}

}  // namespace pm
