// Copy runs against real back ends holding what a hostile or careless user
// left there: each worker ends with a result code the dialog groups, and
// nothing is written where it would mislead.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/duplicate/workers/worker_fixture.h"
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

// An image drive whose file someone renames away after the first track
// written, as another program might during the write.
class RenamedDuringTheWrite : public Drive {
public:
    explicit RenamedDuringTheWrite(std::string path) : path_(path), image_(std::move(path)) { }
    APIRET open() override { return image_.open(); }
    void close() override { image_.close(); }
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override { return image_.queryParameters(bpb); }
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override { return image_.setParameters(bpb); }
    APIRET readTrack(const TrackRequest& r, BYTE* data) override { return image_.readTrack(r, data); }
    APIRET writeTrack(const TrackRequest& r, const BYTE* data) override
    {
        const APIRET rc = image_.writeTrack(r, data);
        if (!renamed_) {
            std::filesystem::rename(path_, path_ + ".moved");
            renamed_ = true;
        }
        return rc;
    }
    APIRET formatTrack(const FormatRequest& r) override { return image_.formatTrack(r); }
    std::string describe() const override { return image_.describe(); }

private:
    std::string path_;
    ImageFileDrive image_;
    bool renamed_ = false;
};

}  // namespace

TEST_F(HostileMedia, AWriteWhoseImageIsRenamedAwayMeanwhileIsAWriteFaultNotACopy)
{
    readOriginal();
    home.write("copy.img", std::string(1474560, '\0'));
    writeOnto(std::make_shared<RenamedDuringTheWrite>(home.file("copy.img")));
    const std::vector<RecordedMessage> messages = run(WriteWorker);
    ASSERT_EQ(messages.size(), 3u);  // progress for two tracks, then the end
    EXPECT_EQ(messages.back(), message(UM_WRITEDONE, MPFROMLONG(ERROR_WRITE_FAULT)));
}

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
    writeParameterBlockToBootSector(ParameterBlockOf(DefaultFormat()), sector);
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
