/*
 * One table for the whole process maps drive letters to back ends, under a single mutex. Lookups
 * and changes to one letter go through loadedTable, which locks and loads the configuration on
 * first use; the functions that replace the whole table lock it themselves and skip that load.
 * Drives are handed out as shared pointers, so one replaced here lives on while a caller holds it.
 */
#include "platform/dos/drives/drive_table.h"

#include <cstdio>
#include <mutex>

namespace dos::drives {

namespace {

struct Entry {
    std::shared_ptr<Drive> drive;
    std::optional<DriveSetting> setting;  // what it was made from, if from the configuration
};

struct DriveTable {
    std::mutex mutex;
    bool loaded = false;
    std::map<char, Entry> drives;
    std::vector<DriveProblem> problems;
};

DriveTable& table()
{
    static DriveTable* t = new DriveTable;  // used by threads still running at exit
    return *t;
}

// The program offers drive letters from A: on, up to the first gap.
std::optional<DriveProblem> gapProblem(const DriveConfiguration& config)
{
    // Counts on config.drives being in letter order. With A, B and D, `expected` is C when D
    // comes, so D is reported; later letters are not looked at.
    char expected = 'A';
    for (const DriveSetting& d : config.drives) {
        if (d.letter != expected) {
            const std::string what = std::string("drive ") + d.letter +
                                     ": follows a gap; drives are offered from A: on, up to the first gap";
            return DriveProblem{what, 0, d.letter, what};
        }
        ++expected;
    }
    return std::nullopt;
}

// The caller holds t.mutex, here and in Load; the mutex is not recursive, so neither may lock it
// again.
void Install(DriveTable& t, const DriveConfiguration& config)
{
    t.problems = config.problems;
    if (std::optional<DriveProblem> gap = gapProblem(config))
        t.problems.push_back(*gap);
    t.drives.clear();
    // Drives after a gap go in as well: with A, B and D, driveOf('D') finds its drive while
    // DriveCountFromA gives 2.
    for (const DriveSetting& setting : config.drives)
        t.drives[setting.letter] = Entry{MakeDrive(setting), setting};
    t.loaded = true;
}

void Load(DriveTable& t)
{
    Install(t, LoadDriveConfiguration());
    for (const DriveProblem& problem : t.problems)
        std::fprintf(stderr, "brinekeg: %s\n", problem.text.c_str());
}

// The lock is the caller's, so it outlasts this call and covers the use of the returned reference.
// `loaded` is tested under it, so two first callers load only once.
DriveTable& loadedTable(std::unique_lock<std::mutex>& lock)
{
    DriveTable& t = table();
    lock = std::unique_lock(t.mutex);
    if (!t.loaded)
        Load(t);
    return t;
}

}  // namespace

std::shared_ptr<Drive> driveOf(char letter)
{
    std::unique_lock<std::mutex> lock;
    DriveTable& t = loadedTable(lock);
    auto it = t.drives.find(letter);
    return it == t.drives.end() ? nullptr : it->second.drive;
}

ULONG DriveCountFromA()
{
    std::unique_lock<std::mutex> lock;
    const DriveTable& t = loadedTable(lock);
    ULONG count = 0;
    while (count < 26 && t.drives.count(static_cast<char>('A' + count)))
        ++count;
    return count;
}

std::optional<DriveSetting> settingOf(char letter)
{
    std::unique_lock<std::mutex> lock;
    const DriveTable& t = loadedTable(lock);
    auto it = t.drives.find(letter);
    return it == t.drives.end() ? std::nullopt : it->second.setting;
}

std::vector<DriveProblem> driveProblems()
{
    std::unique_lock<std::mutex> lock;
    // The copy is made before the lock is released.
    return loadedTable(lock).problems;
}

APIRET SetDriveImage(char letter, const std::string& path)
{
    std::unique_lock<std::mutex> lock;
    DriveTable& t = loadedTable(lock);
    auto it = t.drives.find(letter);
    if (it == t.drives.end() || !it->second.setting || it->second.setting->kind != DriveKind::ImageFile)
        return ERROR_INVALID_DRIVE;
    // Only this copy takes the new path. The entry keeps the configured one, which is how an empty
    // path brings the first image back.
    DriveSetting setting = *it->second.setting;
    if (!path.empty())
        setting.path = path;
    // A handle opened before keeps the drive it opened; the next open gets this one.
    it->second.drive = MakeDrive(setting);
    return NO_ERROR;
}

void SetDriveTable(std::map<char, std::shared_ptr<Drive>> drives)
{
    DriveTable& t = table();
    std::lock_guard lock(t.mutex);
    t.drives.clear();
    for (auto& [letter, drive] : drives)
        t.drives[letter] = Entry{std::move(drive), std::nullopt};
    t.problems.clear();
    // Keeps the next lookup from loading the configuration over this table.
    t.loaded = true;
}

void SetDrive(char letter, std::shared_ptr<Drive> drive)
{
    std::unique_lock<std::mutex> lock;
    DriveTable& t = loadedTable(lock);
    if (drive)
        t.drives[letter] = Entry{std::move(drive), std::nullopt};
    else
        t.drives.erase(letter);
}

void reloadDriveTable()
{
    DriveTable& t = table();
    std::lock_guard lock(t.mutex);
    Load(t);
}

void InstallDriveConfiguration(const DriveConfiguration& config)
{
    DriveTable& t = table();
    std::lock_guard lock(t.mutex);
    // A drive whose setting stays keeps its back end, and with it what it
    // knows (the image a folder drive presents next).
    std::map<char, Entry> before = std::move(t.drives);
    // Install clears the map and makes a new back end for each letter, so the old entries had to
    // be moved out first. Where the setting is the same, the loop below puts the old back end in
    // place of the new one, with any image SetDriveImage gave it.
    Install(t, config);
    for (auto& [letter, entry] : t.drives) {
        auto old = before.find(letter);
        // An old entry from SetDrive has no setting and is not kept; the new entry's setting needs
        // no test, as Install has just filled it.
        if (old != before.end() && old->second.setting && SameDrive(*old->second.setting, *entry.setting))
            entry.drive = std::move(old->second.drive);
    }
}

}  // namespace dos::drives
