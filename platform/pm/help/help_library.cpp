// Help libraries in our own text format, and the search for the library file.
//
// Format (code page 437 text, LF or CR LF line ends):
//
//   :help-library 1            the signature, the first line of the file
//   # a comment                skipped anywhere
//   :title Brinekeg Help       the library's title (optional)
//   :keys 4050                 the panel that keys help shows (optional)
//   :using 4002                the panel on using the help window (optional)
//   :panel 4010 Add            a panel: decimal id 1..65535, then its title
//   :fixed                     inside a panel: its text keeps its columns
//   :link 4011                 inside a panel: a reference to another panel
//   Any other line is text of the panel above it: the help window joins
//   the lines of a paragraph (up to a blank line) and reflows them to its
//   width, but keeps the lines of a :fixed panel. Text before the first
//   panel and unknown ":" commands are skipped.
//
// The file is never trusted: lines over maxHelpLineBytes, panels with a bad
// or repeated id, text beyond maxHelpPanelTextBytes and panels beyond
// maxHelpPanels are skipped; control characters become spaces.
#include "platform/pm/help/help_library.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/base/whole_file.h"

namespace pm {

namespace {

constexpr std::string_view signature = ":help-library 1";

// Splits off the first line of text (without its line end).
std::string_view takeLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::string cleanText(std::string_view text, std::size_t limit)
{
    std::string out(text.substr(0, limit));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

// A decimal panel id 1..65535 at the start of text; the rest follows a space.
std::optional<USHORT> parsePanelId(std::string_view& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || value == 0 || value > 0xFFFF) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() != ' ') {
        return std::nullopt;
    }
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return static_cast<USHORT>(value);
}

// Builds a library line by line.
class LibraryReader {
public:
    void line(std::string_view line)
    {
        if (line.size() > maxHelpLineBytes || (!line.empty() && line.front() == '#')) {
            return;
        }
        if (startsWith(line, ":panel ")) {
            startPanel(line.substr(7));
        } else if (startsWith(line, ":title ")) {
            library_.title = cleanText(line.substr(7), maxHelpTitleBytes);
        } else if (startsWith(line, ":keys ")) {
            setPanelId(line.substr(6), library_.keysPanel);
        } else if (startsWith(line, ":using ")) {
            setPanelId(line.substr(7), library_.usingPanel);
        } else if (line == ":fixed") {
            if (current_) {
                current_->fixedPitch = true;
            }
        } else if (startsWith(line, ":link ")) {
            addLink(line.substr(6));
        } else if (!line.empty() && line.front() == ':') {
            return;  // a command of a later format version
        } else {
            addText(line);
        }
    }

    HelpLibrary finish() { return std::move(library_); }

private:
    static bool startsWith(std::string_view line, std::string_view prefix)
    {
        return line.substr(0, prefix.size()) == prefix;
    }

    // A line that holds nothing but a panel id.
    static void setPanelId(std::string_view rest, USHORT& id)
    {
        if (auto parsed = parsePanelId(rest); parsed && rest.empty()) {
            id = *parsed;
        }
    }

    void addLink(std::string_view rest)
    {
        USHORT id = 0;
        setPanelId(rest, id);
        if (current_ && id && current_->links.size() < maxHelpLinksPerPanel) {
            current_->links.push_back(id);
        }
    }

    void startPanel(std::string_view rest)
    {
        current_ = nullptr;
        const std::optional<USHORT> id = parsePanelId(rest);
        if (!id || library_.panels.count(*id) || library_.panels.size() >= maxHelpPanels) {
            return;
        }
        HelpPanel& panel = library_.panels[*id];
        panel.id = *id;
        panel.title = cleanText(rest, maxHelpTitleBytes);
        current_ = &panel;
        started_ = false;
    }

    void addText(std::string_view line)
    {
        if (!current_ || (!started_ && line.empty())) {
            return;  // no panel yet, or blank lines before its text
        }
        std::string& text = current_->text;
        const std::size_t needed = (started_ ? 1 : 0) + line.size();
        if (text.size() + needed > maxHelpPanelTextBytes) {
            return;
        }
        if (started_) {
            text += '\n';
        }
        text += cleanText(line, line.size());
        started_ = true;
    }

    HelpLibrary library_;
    HelpPanel* current_ = nullptr;  // the panel that text lines belong to
    bool started_ = false;          // current_ has a line of text already
};

void trimTrailingBlankLines(HelpLibrary& library)
{
    for (auto& [id, panel] : library.panels) {
        while (!panel.text.empty() && panel.text.back() == '\n') {
            panel.text.pop_back();
        }
    }
}

std::string currentDirectory()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string joinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + std::string(name);
}

// Installed, the program lies in <prefix>/bin and its data in
// <prefix>/share/brinekeg.
std::string installedDataDirectory(std::string_view programDirectory)
{
    while (programDirectory.size() > 1 && programDirectory.back() == '/') {
        programDirectory.remove_suffix(1);
    }
    const std::size_t slash = programDirectory.rfind('/');
    std::string_view prefix = ".";
    if (slash == 0) {
        prefix = "/";
    } else if (slash != std::string_view::npos) {
        prefix = programDirectory.substr(0, slash);
    }
    return joinPath(prefix, "share/brinekeg");
}

}  // namespace

const HelpPanel* HelpLibrary::panel(USHORT id) const
{
    auto it = panels.find(id);
    return it == panels.end() ? nullptr : &it->second;
}

std::optional<HelpLibrary> parseHelpLibrary(std::string_view text)
{
    if (takeLine(text) != signature) {
        return std::nullopt;
    }
    LibraryReader reader;
    while (!text.empty()) {
        reader.line(takeLine(text));
    }
    HelpLibrary library = reader.finish();
    trimTrailingBlankLines(library);
    return library;
}

std::optional<HelpLibrary> readHelpLibrary(const std::string& path)
{
    base::FileReadProblem problem = base::FileReadProblem::None;
    const std::optional<std::string> text = base::readWholeFile(path, maxHelpLibraryBytes, &problem);
    if (!text) {
        // Only a missing candidate is passed over in silence.
        if (problem != base::FileReadProblem::Missing) {
            std::fprintf(stderr, "brinekeg: the help library %s %s\n", path.c_str(),
                         base::describeReadProblem(problem, errno).c_str());
        }
        return std::nullopt;
    }
    return parseHelpLibrary(*text);
}

bool isPlainLibraryName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != ".";
}

std::vector<std::string> helpLibraryCandidates(std::string_view name, std::string_view helpPath,
                                               std::string_view programDirectory)
{
    std::vector<std::string> candidates;
    if (!isPlainLibraryName(name)) {
        return candidates;
    }
    candidates.push_back(joinPath(currentDirectory(), name));
    while (!helpPath.empty()) {
        const std::size_t end = helpPath.find_first_of(";:");
        const std::string_view directory = helpPath.substr(0, end);
        helpPath.remove_prefix(end == std::string_view::npos ? helpPath.size() : end + 1);
        if (!directory.empty()) {
            candidates.push_back(joinPath(directory, name));
        }
    }
    if (!programDirectory.empty()) {
        candidates.push_back(joinPath(programDirectory, name));
        candidates.push_back(joinPath(installedDataDirectory(programDirectory), name));
    }
    return candidates;
}

std::string programDirectory()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    const std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::optional<HelpLibrary> findHelpLibrary(std::string_view name, std::string* foundPath)
{
    const char* helpPath = std::getenv("HELP");
    for (const std::string& candidate :
         helpLibraryCandidates(name, helpPath ? helpPath : "", programDirectory())) {
        if (std::optional<HelpLibrary> library = readHelpLibrary(candidate)) {
            if (foundPath) {
                *foundPath = candidate;
            }
            return library;
        }
    }
    return std::nullopt;
}

}  // namespace pm
