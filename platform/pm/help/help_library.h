// Help libraries: reading our text format and finding the library file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

struct HelpPanel {
    USHORT id = 0;
    std::string title;          // one line, code page 437
    std::string text;           // lines joined by '\n'
    bool fixedPitch = false;    // ":fixed": its lines keep their columns
    std::vector<USHORT> links;  // ":link", in order: panels it refers to
};

struct HelpLibrary {
    std::string title;      // ":title", may be empty
    USHORT keysPanel = 0;   // ":keys", 0 when the library names none
    USHORT usingPanel = 0;  // ":using", how to use the help window; 0 none
    std::map<USHORT, HelpPanel> panels;

    const HelpPanel* panel(USHORT id) const;
};

// Limits that keep a damaged file from costing unbounded memory.
constexpr std::size_t maxHelpLibraryBytes = 4 * 1024 * 1024;
constexpr std::size_t maxHelpLineBytes = 1024;
constexpr std::size_t maxHelpTitleBytes = 120;
constexpr std::size_t maxHelpPanelTextBytes = 32 * 1024;
constexpr std::size_t maxHelpPanels = 4096;
constexpr std::size_t maxHelpLinksPerPanel = 64;

// The library in text; nullopt when it does not start with the signature
// line. Bad lines are skipped and the rest is kept.
std::optional<HelpLibrary> parseHelpLibrary(std::string_view text);

// Reads and parses the file at path; nullopt when it cannot be read or is no
// help library.
std::optional<HelpLibrary> readHelpLibrary(const std::string& path);

// A library name must be a plain file name: no directory part, no "..".
bool isPlainLibraryName(std::string_view name);

// Where a library is looked for, in order: the current directory, each
// directory of helpPath (separated by ';' or ':', empty entries skipped),
// then programDirectory and the installed data directory beside it,
// <programDirectory>/../share/brinekeg (both skipped when programDirectory is
// empty). Empty for a name that is not plain.
std::vector<std::string> helpLibraryCandidates(std::string_view name, std::string_view helpPath,
                                               std::string_view programDirectory);

// The directory of the running program, from /proc/self/exe; empty if unknown.
std::string programDirectory();

// The first candidate that is a readable help library; the chosen path is
// stored in *foundPath when given.
std::optional<HelpLibrary> findHelpLibrary(std::string_view name, std::string* foundPath = nullptr);

}  // namespace pm
