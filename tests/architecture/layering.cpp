/*
 * Checks #include lines against a table of arrows between folders, and reads the same arrows out
 * of CMake files. Constructing a Layering works out once what each folder can reach;
 * includeViolations then finds the row for a file, splits its text into includes and looks up each
 * target's row in that reachable set. treeViolations feeds it files from disk. linkedFolders
 * stands apart from this path: it returns only direct links, to be compared with the rows
 * themselves.
 */
#include "tests/architecture/layering.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layering {

// Row order carries no meaning, since lookups pick the longest matching folder. A row lists direct
// arrows only; Layering adds the indirect ones. The views in the rows point at string literals, so
// they stay valid for the whole run.
const std::vector<FolderRule>& sourceTreeRules()
{
    static const std::vector<FolderRule> rules = {
        // The platform beneath the program.
        {"platform/base", {}},
        {"platform/pm", {"platform/base"}},
        {"platform/dos", {"platform/base"}},
        {"platform/qt", {"platform/pm"}, QtHeaders::Allowed},
        {"platform/automation", {"platform/pm"}},
        // The resource script, used by any floor of the program.
        {"resources", {"platform/pm"}},
        // The program's floors, bottom up.
        {"program_state", {"resources", "platform/pm", "platform/dos"}},
        {"catalog", {"program_state", "resources", "platform/pm", "platform/dos"}},
        {"edit", {"catalog", "program_state", "resources", "platform/pm", "platform/dos"}},
        {"definitions", {"catalog", "program_state", "resources", "platform/pm", "platform/dos"}},
        {"duplicate/workers", {"catalog", "program_state", "platform/pm", "platform/dos"}},
        {"duplicate/dialogs",
         {"duplicate/workers", "catalog", "program_state", "resources", "platform/pm", "platform/dos"}},
        {"prefs", {"catalog", "program_state", "resources", "platform/pm", "platform/dos"}},
        {"app",
         {"edit", "definitions", "duplicate/dialogs", "prefs", "catalog", "program_state", "resources", "platform/pm",
          "platform/dos"}},
        // Tests use what they test and the test support.
        {"tests/support", {"platform/automation", "resources", "platform/pm", "platform/dos"}},
        {"tests/support/drives", {"platform/dos"}},
        {"tests/support/program", {"tests/support", "app", "platform/automation"}},
        {"tests/architecture", {}},
        {"tests/platform/base", {"platform/base", "tests/support"}},
        {"tests/platform/pm", {"platform/pm", "resources", "tests/support"}},
        {"tests/platform/dos", {"platform/dos", "tests/support/drives", "tests/support"}},
        {"tests/platform/qt", {"platform/qt", "tests/support"}, QtHeaders::Allowed},
        {"tests/platform/qt_x11", {"platform/qt", "tests/support"}, QtHeaders::Allowed},
        {"tests/resources", {"resources", "tests/support"}},
        {"tests/program_state", {"program_state", "platform/automation", "tests/support"}},
        {"tests/catalog", {"catalog", "platform/automation", "tests/support"}},
        {"tests/edit", {"edit", "tests/support/program"}},
        {"tests/definitions", {"definitions", "tests/support/program"}},
        {"tests/duplicate/workers", {"duplicate/workers", "tests/support/drives", "tests/support"}},
        {"tests/duplicate/dialogs", {"duplicate/dialogs", "tests/support/drives", "tests/support/program"}},
        {"tests/prefs", {"prefs", "tests/support/program"}},
        {"tests/app", {"app", "platform/automation", "tests/support/program"}},
        {"tests/floppy_vm", {"duplicate/workers", "tests/support"}},
        {"tests/fuzz", {"catalog"}},
        {"tests/benchmarks", {"duplicate/dialogs", "tests/support"}},
        {"tests/benchmarks/startup", {"tests/support"}},
        {"tests/benchmarks/startup/bare_qt", {}, QtHeaders::Allowed},
        {"tests/benchmarks/catalog", {"catalog", "tests/support"}},
        {"tests/benchmarks/container", {"platform/qt"}, QtHeaders::Allowed},
        {"tests/benchmarks/filter", {"app", "platform/qt", "tests/benchmarks/catalog", "tests/support"},
         QtHeaders::Allowed},
        {"tools/screenshots", {"app", "platform/automation", "platform/qt", "tests/support/drives"}},
    };
    return rules;
}

// Follows the arrows from each row until nothing new turns up. With top -> middle -> low, the row
// "top" starts with {top}, takes "middle" from the pending list, queues "low" from its row, and
// ends with {low, middle, top}.
Layering::Layering(std::vector<FolderRule> rules) : rules_(std::move(rules))
{
    // Searches the member, because the parameter has already been moved from.
    auto find = [this](std::string_view folder) {
        return std::find_if(rules_.begin(), rules_.end(),
                            [&](const FolderRule& r) { return r.folder == folder; });
    };
    for (const FolderRule& rule : rules_) {
        // Starting with the folder itself is what lets its files include one another.
        std::set<std::string_view> seen{rule.folder};
        std::vector<std::string_view> pending(rule.mayUse.begin(), rule.mayUse.end());
        while (!pending.empty()) {
            const std::string_view next = pending.back();
            pending.pop_back();
            // A folder already seen is not expanded again, so the loop ends even if arrows form a
            // circle.
            if (!seen.insert(next).second)
                continue;
            // A name without a row of its own stays in the set but leads no further.
            if (auto it = find(next); it != rules_.end())
                pending.insert(pending.end(), it->mayUse.begin(), it->mayUse.end());
        }
        // Pushed once per rule and in rule order, which keeps the index shared with rules_.
        reachable_.push_back(std::move(seen));
    }
}

// The pointer leads into rules_, so it must not outlive this Layering.
const FolderRule* Layering::ruleFor(std::string_view path) const
{
    const FolderRule* best = nullptr;
    for (const FolderRule& rule : rules_) {
        // The length test comes first so that the index is in range. The slash test makes "low"
        // match "low/a.cpp" but not "lower/a.cpp".
        const bool inside = path.size() > rule.folder.size() && path.starts_with(rule.folder) &&
                            path[rule.folder.size()] == '/';
        // For "top/inner/a.cpp" both "top" and "top/inner" match, and the longer one wins wherever
        // it stands in the table.
        if (inside && (!best || rule.folder.size() > best->folder.size()))
            best = &rule;
    }
    return best;
}

// Takes a folder's exact name from the table, not a file path as ruleFor does.
const std::set<std::string_view>& Layering::reachable(std::string_view folder) const
{
    for (std::size_t i = 0; i < rules_.size(); ++i)
        if (rules_[i].folder == folder)
            return reachable_[i];
    // Static, so that the reference returned for an unknown folder stays valid.
    static const std::set<std::string_view> none;
    return none;
}

// Works line by line without preprocessing, so includes in both branches of an #if are listed. An
// include behind // is not, since only blanks may precede the hash.
std::vector<Include> includesOf(std::string_view text)
{
    // Group 1 keeps the opening mark, which tells the two forms apart; group 2 is the target.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    int number = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch match;
        if (std::regex_search(line, match, directive))
            found.push_back({number, match[2].str(), match[1].str() == "<"});
    }
    return found;
}

bool isQtHeader(const Include& include)
{
    // The first pattern takes "Qt" alone or a module path such as QtCore/QObject, the second a
    // class header such as QWidget. The capital after Q keeps <queue> out.
    static const std::regex qt(R"(^Qt([A-Z]\w*/.*)?$|^Q[A-Z]\w*$)");
    return include.angled && std::regex_match(include.target, qt);
}

namespace {

// Leaves out the folder itself, which its reachable set always holds; a set of {low} for "low"
// thus reads "nothing". Set order makes the text the same on each run.
std::string Joined(const std::set<std::string_view>& folders, std::string_view self)
{
    std::string out;
    for (std::string_view folder : folders) {
        if (folder == self)
            continue;
        out += out.empty() ? "" : ", ";
        out += folder;
    }
    return out.empty() ? "nothing" : out;
}

// The include as a path from the source root: "a/b.h" as written, or a
// name without a folder taken beside the including file.
std::string RootPath(std::string_view includingFile, const std::string& target)
{
    if (target.find('/') != std::string::npos)
        return target;
    const std::size_t slash = includingFile.rfind('/');
    // For "low/a.cpp" the slash is at 3, so "low/" is kept and "a.h" becomes "low/a.h". Without a
    // slash, npos + 1 wraps to 0 and the target stands alone.
    return std::string(includingFile.substr(0, slash + 1)) + target;
}

}  // namespace

std::vector<std::string> includeViolations(const Layering& layering, std::string_view path,
                                           std::string_view text)
{
    std::vector<std::string> found;
    const FolderRule* rule = layering.ruleFor(path);
    // With no row there is nothing to measure the includes by, so the file gets this one line and
    // they are not looked at.
    if (!rule) {
        found.push_back(std::string(path) + ": lies in no folder of the layering table");
        return found;
    }
    // The full reachable set rather than mayUse, so including through several arrows is allowed.
    const auto& allowed = layering.reachable(rule->folder);
    for (const Include& include : includesOf(text)) {
        const std::string where = std::string(path) + ":" + std::to_string(include.line) + ": ";
        // Must come before the skip of angled includes, because Qt headers are angled themselves
        // and would slip through.
        if (isQtHeader(include)) {
            if (rule->qt == QtHeaders::Forbidden)
                found.push_back(where + "<" + include.target + "> is a Qt header; only " +
                                "platform/qt draws with Qt");
            continue;
        }
        if (include.angled)
            continue;
        const std::string target = RootPath(path, include.target);
        // Judged by path alone; whether the target exists is not asked.
        const FolderRule* targetRule = layering.ruleFor(target);
        if (!targetRule) {
            found.push_back(where + "\"" + include.target + "\" lies in no folder of the table");
            continue;
        }
        if (!allowed.contains(targetRule->folder))
            found.push_back(where + "\"" + include.target + "\": " + std::string(rule->folder) +
                            "/ may include " + Joined(allowed, rule->folder) + ", not " +
                            std::string(targetRule->folder) + "/");
    }
    return found;
}

std::vector<std::string> treeViolations(const Layering& layering, const std::filesystem::path& root,
                                        const std::vector<std::string_view>& topFolders)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    for (std::string_view top : topFolders) {
        const fs::path folder = root / top;
        if (!fs::is_directory(folder)) {
            found.push_back(std::string(top) + "/: no such folder under " + root.string());
            continue;
        }
        // Directory iteration has no fixed order, so paths are gathered and sorted to keep the
        // report stable.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            // ruleFor compares with forward slashes and paths from the source root, which is the
            // form produced here.
            const std::string relative = fs::relative(file, root).generic_string();
            for (std::string& line : includeViolations(layering, relative, text.str()))
                found.push_back(std::move(line));
        }
    }
    return found;
}

std::optional<std::set<std::string>>
linkedFolders(const std::filesystem::path& root, std::string_view folder,
              const std::vector<std::pair<std::string_view, std::string_view>>& targetFolders)
{
    std::ifstream in(root / folder / "CMakeLists.txt");
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Needs a name of its own: the match results below hold iterators into this string.
    const std::string text = buffer.str();
    std::smatch library;
    if (!std::regex_search(text, library, std::regex(R"(add_library\(\s*([\w-]+))")))
        return std::nullopt;
    // The captured name holds only word characters and hyphens, so it can go into the pattern
    // unescaped. The list runs to the closing bracket, across line breaks.
    const std::regex links("target_link_libraries\\(\\s*" + library[1].str() +
                           R"(\s+(?:PUBLIC|INTERFACE|PRIVATE)\s+([^)]*)\))");
    std::smatch linked;
    std::set<std::string> folders;
    // A library that links nothing gives an empty set, not nullopt, and so equals a row without
    // arrows such as platform/base.
    if (!std::regex_search(text, linked, links))
        return folders;
    std::istringstream targets(linked[1].str());
    // With "pm Threads::Threads" the result is {platform/pm}. A second keyword such as PRIVATE
    // inside the list is read as a word too and matches no target.
    for (std::string target; targets >> target;) {
        for (const auto& [name, targetFolder] : targetFolders)
            if (target == name)
                folders.insert(std::string(targetFolder));
    }
    return folders;
}

}  // namespace layering
