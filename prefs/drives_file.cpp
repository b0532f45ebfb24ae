#include "prefs/drives_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/base/atomic_file.h"
#include "platform/base/user_directories.h"
#include "platform/dos/drives/drive_config_text.h"
#include "platform/dos/drives/drive_table.h"
#include "program_state/drive_words.h"

using dos::drives::DriveConfigurationFile;
using dos::drives::DriveSetting;

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr unsigned kFolderMode = 0755;

bool anyChanged(const std::vector<DriveRow>& rows, bool removedAny)
{
    return removedAny || std::any_of(rows.begin(), rows.end(), [](const DriveRow& r) { return r.changed; });
}

// What the rows ask for: every row with a kind, and the letters the user
// left alone, which stay as the file has them.
void wantedOf(const std::vector<DriveRow>& rows, std::vector<DriveSetting>& wanted, std::set<char>& keep)
{
    for (const DriveRow& row : rows) {
        if (!row.changed)
            keep.insert(row.letter);
        else if (std::optional<DriveSetting> setting = SettingOf(row))
            wanted.push_back(*setting);
    }
}

std::string composed(const DriveConfigurationFile& file, const std::vector<DriveRow>& rows)
{
    std::vector<DriveSetting> wanted;
    std::set<char> keep;
    wantedOf(rows, wanted, keep);
    const std::string home = platform::homeDirectory();
    if (file.source == DriveConfigurationFile::Source::Read)
        return dos::drives::RewriteDriveConfiguration(file.text, file.config, wanted, keep, home);
    // A new file: the default drives the user left alone are written too, so
    // that the letters stay as they were.
    for (const DriveRow& row : rows)
        if (!row.changed)
            if (std::optional<DriveSetting> setting = SettingOf(row))
                wanted.push_back(*setting);
    std::sort(wanted.begin(), wanted.end(), [](const DriveSetting& a, const DriveSetting& b) { return a.letter < b.letter; });
    return dos::drives::NewDriveConfigurationHeader +
           dos::drives::RewriteDriveConfiguration("", {}, wanted, {}, home);
}

}  // namespace

DrivesSaveResult SaveDriveRows(const std::vector<DriveRow>& rows, bool removedAny, const AskOverMistakes& ask)
{
    DrivesSaveResult result;
    // 1. The file as it is now.
    const DriveConfigurationFile file = dos::drives::ReadDriveConfigurationFile();
    result.path = file.path;
    if (!anyChanged(rows, removedAny)) {
        result.how = DrivesSaved::Unchanged;
        return result;
    }
    if (file.path.empty()) {
        result.why = "There is no home folder to keep drives.conf in.";
        return result;
    }
    // 2. Something that is no file is never written over.
    if (file.source == DriveConfigurationFile::Source::Unreadable) {
        result.why = file.config.problems.empty() ? file.path : file.config.problems.front().text;
        return result;
    }
    // 3. The rows put into its text.
    const std::string text = composed(file, rows);
    // 4. A file with mistakes only with the user's word.
    if (!file.config.problems.empty() && !ask(file.config.problems)) {
        result.how = DrivesSaved::Declined;
        return result;
    }
    // 5. The safe replacement.
    const std::string folder = file.path.substr(0, file.path.rfind('/'));
    if (!base::makeDirectories(folder, kFolderMode) || !base::replaceFileAtomically(file.path, text, kNewFileMode)) {
        result.why = file.path + ": " + std::strerror(errno);
        return result;
    }
    // 6. The drives of the new text, at once.
    const std::string base = folder;
    dos::drives::InstallDriveConfiguration(
        dos::drives::ParseDriveConfiguration(text, file.path, base, platform::homeDirectory()));
    RecountDrives();
    result.how = DrivesSaved::Written;
    result.written = text;
    return result;
}
