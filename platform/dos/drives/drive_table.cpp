#include "platform/dos/drives/drive_table.h"

#include <cstdio>
#include <mutex>

#include "platform/dos/drives/drive_config.h"

namespace dos::drives {

namespace {

struct DriveTable {
    std::mutex mutex;
    bool loaded = false;
    std::map<char, std::shared_ptr<Drive>> drives;
};

DriveTable& table()
{
    static DriveTable* t = new DriveTable;  // used by threads still running at exit
    return *t;
}

// The program offers drive letters from A: on, up to the first gap.
void warnAboutGaps(const DriveConfiguration& config)
{
    char expected = 'A';
    for (const DriveSetting& d : config.drives) {
        if (d.letter != expected) {
            std::fprintf(stderr,
                         "brinekeg: drive %c: follows a gap; drives are offered from A: on, "
                         "up to the first gap\n",
                         d.letter);
            return;
        }
        ++expected;
    }
}

void Load(DriveTable& t)
{
    DriveConfiguration config = LoadDriveConfiguration();
    for (const std::string& problem : config.problems)
        std::fprintf(stderr, "brinekeg: %s\n", problem.c_str());
    warnAboutGaps(config);
    t.drives.clear();
    for (const DriveSetting& setting : config.drives)
        t.drives[setting.letter] = MakeDrive(setting);
    t.loaded = true;
}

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
    return it == t.drives.end() ? nullptr : it->second;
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

void SetDriveTable(std::map<char, std::shared_ptr<Drive>> drives)
{
    DriveTable& t = table();
    std::lock_guard lock(t.mutex);
    t.drives = std::move(drives);
    t.loaded = true;
}

void SetDrive(char letter, std::shared_ptr<Drive> drive)
{
    std::unique_lock<std::mutex> lock;
    DriveTable& t = loadedTable(lock);
    if (drive)
        t.drives[letter] = std::move(drive);
    else
        t.drives.erase(letter);
}

void reloadDriveTable()
{
    DriveTable& t = table();
    std::lock_guard lock(t.mutex);
    Load(t);
}

}  // namespace dos::drives
