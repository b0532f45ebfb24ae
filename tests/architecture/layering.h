// The arrows between the source folders: which folders a folder's files may
// include, and whether they may include Qt. The program folders' rows say
// what their CMake libraries link; the test folders' rows say what their
// tests use.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layering {

enum class QtHeaders {
    Forbidden,
    Allowed
};

struct FolderRule {
    std::string_view folder;               // relative to the source root
    std::vector<std::string_view> mayUse;  // folders included directly
    QtHeaders qt = QtHeaders::Forbidden;
};

// The arrows of this source tree.
const std::vector<FolderRule>& sourceTreeRules();

class Layering {
public:
    explicit Layering(std::vector<FolderRule> rules);

    // The rule whose folder holds `path` (the longest such folder), if any.
    const FolderRule* ruleFor(std::string_view path) const;
    // The folder itself and every folder reachable through its arrows.
    const std::set<std::string_view>& reachable(std::string_view folder) const;

private:
    std::vector<FolderRule> rules_;
    std::vector<std::set<std::string_view>> reachable_;  // parallel to rules_
};

// One #include line.
struct Include {
    int line;
    std::string target;  // as written, without the quotes or angle brackets
    bool angled;         // <...> rather than "..."
};

std::vector<Include> includesOf(std::string_view text);

// A Qt Widgets or Qt core header such as <QWidget>, <QtCore/QObject> or <Qt>.
bool isQtHeader(const Include& include);

// What is wrong with one file's includes: one line per include against the
// layering, naming the file, the line, the include and what the folder may use.
std::vector<std::string> includeViolations(const Layering& layering, std::string_view path,
                                           std::string_view text);

// The same over every C++ source under `root` in the folders given.
std::vector<std::string> treeViolations(const Layering& layering, const std::filesystem::path& root,
                                        const std::vector<std::string_view>& topFolders);

// The folders that a folder's own CMake library links, read from the
// target_link_libraries of the first library its CMakeLists.txt adds, with
// each target named by its folder (`targetFolders`: target, folder). Targets
// not in the list (Threads::Threads, Qt6::Widgets) are left out; nullopt
// when the file or the library is not there.
std::optional<std::set<std::string>>
linkedFolders(const std::filesystem::path& root, std::string_view folder,
              const std::vector<std::pair<std::string_view, std::string_view>>& targetFolders);

}  // namespace layering
