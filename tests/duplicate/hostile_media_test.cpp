// Copy runs against real back ends holding what a hostile or careless user
// left there: each worker ends with a result code the dialog groups, and
// nothing is written where it would mislead.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "duplicate/disk_workers.h"
#include "duplicate/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/duplicate/worker_fixture.h"
#include "tests/support/scratch_home.h"

using namespace worker_testing;
using namespace dos::drives;

namespace {

class HostileMedia : public WorkerRun {
protected:
    // The test drive as the source, `drive` as the target (letter C).
    void writeOnto(std::shared_ptr<Drive> drive)
    {
        SetDriveTable({{'A', source}, {'B', target}, {'C', std::move(drive)}});
        useDrives('A', 'C');
    }
    std::vector<std::string> files(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::ScratchHome home;
};

}  // namespace

TEST_F(HostileMedia, AFolderWhoseCopyNumbersAreUsedUpRefusesTheWriteWithDiskFull)
{
    struct Row {
        const char* name;
        const char* copy;
    };
    const Row rows[] = {
        {"the largest number", "copy-18446744073709551615.img"},
        {"beyond any number", "copy-18446744073709551616.img"},
    };
    readOriginal();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = home.file(std::string("copies-") + row.name);
        std::filesystem::create_directories(folder);
        home.write(folder.substr(home.path().size() + 1) + "/" + row.copy, "an earlier copy");
        writeOnto(std::make_shared<FolderDrive>(folder, DefaultFormat()));
        const std::vector<RecordedMessage> messages = run(WriteWorker);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), message(UM_WRITEDONE, MPFROMLONG(ERROR_DISK_FULL)));
        EXPECT_EQ(files(folder), std::vector<std::string>{row.copy});
    }
}

// Half of a 1.44M image: its first 80 tracks read, then the read fails, so the
// dialog says "Read error!" instead of offering half a disk as an original.
TEST_F(HostileMedia, AnOriginalImageCutShortFailsToReadInsteadOfPassingAsASmallerDisk)
{
    std::array<BYTE, 512> sector{};
    WriteParameterBlockToBootSector(ParameterBlockOf(DefaultFormat()), sector);
    std::string bytes(737280, '\x11');
    std::copy(sector.begin(), sector.end(), bytes.begin());
    home.write("cut.img", bytes);
    SetDriveTable({{'C', std::make_shared<ImageFileDrive>(home.file("cut.img"))}, {'B', target}});
    useDrives('C', 'B');
    const std::vector<RecordedMessage> messages = run(ReadWorker);
    ASSERT_EQ(messages.size(), 82u);  // progress for 80 tracks read and the 81st tried, then the end
    EXPECT_EQ(messages.back(), message(UM_READDONE, MPFROMLONG(ERROR_SECTOR_NOT_FOUND)));
    EXPECT_EQ(+job.bpb.totalSectors, 2880);
}
