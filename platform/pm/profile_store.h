// The user profile's file format: the text form of every application's keys
// and their exact bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pm {

// (application, key) -> value bytes.
using ProfileEntries = std::map<std::pair<std::string, std::string>, std::string>;

// Limits that keep a damaged or hostile file from costing unbounded memory;
// a longer name or value is refused on writing and skipped on reading.
constexpr std::size_t maxProfileNameBytes = 255;
constexpr std::size_t maxProfileValueBytes = 65535;
constexpr std::size_t maxProfileFileBytes = 16 * 1024 * 1024;

// The text of a profile file holding entries.
std::string formatProfile(const ProfileEntries& entries);

// The entries of a profile file's text. Lines that are damaged, cut short or
// over the limits are skipped; every other line still counts.
ProfileEntries parseProfile(std::string_view text);

}  // namespace pm
