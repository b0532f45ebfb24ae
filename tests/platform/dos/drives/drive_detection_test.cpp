// Looking for floppy drives in folders laid out as /dev and /sys are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dos/drives/drive_detection.h"

using namespace dos::drives;
namespace fs = std::filesystem;

namespace {

// Builds a small machine out of plain files in a temporary folder, with a dev and a sys tree, and
// lets DetectDrives search it through the two roots it is given. What is found comes back as
// drives, and what the user should be told comes back as notes; the tests compare both. Each test
// fills its machine before it calls DetectDrives. The functions that word a single device's
// problem or type are tested without such a machine.
class FakeMachine {
public:
    FakeMachine()
    {
        // mkdtemp replaces the X's in place, so this has to be an array that can be written to and
        // not a pointer to a literal.
        char pattern[] = "/tmp/brinekeg-detect-XXXXXX";
        root_ = mkdtemp(pattern);
        // Both folders exist even when nothing is added, so an empty machine means no devices and
        // not a missing tree.
        fs::create_directories(root_ + "/dev");
        fs::create_directories(root_ + "/sys/block");
    }
    // remove_all deletes the device links as links and does not follow them.
    ~FakeMachine() { fs::remove_all(root_); }

    DetectionRoots roots() const { return {root_ + "/dev", root_ + "/sys"}; }

    // Creates the folders on the way and ends the text with a newline, as files under /sys do, so
    // whoever reads a value has to strip it. The stream is closed at the end of its statement,
    // which puts the text in the file before the next step.
    void write(const std::string& relative, const std::string& text)
    {
        fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
        std::ofstream(root_ + "/" + relative) << text << "\n";
    }
    // A USB disk: its block folder, with its device under a USB interface.
    void usbDisk(const std::string& name, const std::string& subclass, long long sectors, const char* removable)
    {
        // The interface files lie three levels above the device folder that the link below leads
        // to, so the interface can be found by going up from the disk.
        const std::string interface = "sys/devices/usb1/1-1/1-1:1.0";
        write(interface + "/bInterfaceClass", "08");
        write(interface + "/bInterfaceSubClass", subclass);
        // The vendor is padded with blanks, yet the descriptions expected further down have a
        // single space between vendor and model.
        write(interface + "/host0/target0/0:0:0:0/vendor", "TEAC    ");
        write(interface + "/host0/target0/0:0:0:0/model", "FD-05PUB");
        write("sys/block/" + name + "/removable", removable);
        write("sys/block/" + name + "/size", std::to_string(sectors));
        fs::create_directory_symlink(root_ + "/" + interface + "/host0/target0/0:0:0:0",
                                     root_ + "/sys/block/" + name + "/device");
    }
    // Making a device node usually needs special rights. On failure this returns false and leaves
    // the reason in errno.
    bool blockDevice(const std::string& name)
    {
        return mknod((root_ + "/dev/" + name).c_str(), S_IFBLK | 0660, makedev(7, 200)) == 0;
    }

private:
    std::string root_;
};

}  // namespace

TEST(DriveDetection, AMachineWithoutFloppiesSaysSoPlainly)
{
    FakeMachine machine;
    // 31250000 sectors of 512 bytes are 16 GB. Being removable is not enough to make a disk a
    // floppy.
    machine.usbDisk("sda", "06", 31250000, "1");  // a memory stick: no floppy
    const DriveDetection found = DetectDrives(machine.roots());
    EXPECT_TRUE(found.drives.empty());
    ASSERT_EQ(found.notes.size(), 2u);
    // Only the start of the note is fixed, together with the command looked for below. The words
    // between are free to change.
    EXPECT_EQ(found.notes[0].rfind("There is no " + machine.roots().dev + "/fd0: this machine shows no floppy", 0),
              0u)
        << found.notes[0];
    EXPECT_NE(found.notes[0].find("sudo modprobe floppy"), std::string::npos);
    EXPECT_EQ(found.notes[1], "No USB floppy drive is plugged in.");
}

TEST(DriveDetection, UsbFloppiesAreKnownByTheirInterfaceOrTheirMedium)
{
    struct Row {
        const char* name;
        const char* subclass;
        long long sectors;
        const char* removable;
        const char* description;  // "" when it is no floppy
    };
    // A disk must be removable, and then either the floppy interface or a floppy's size is enough.
    // 2880 sectors of 512 bytes are 1440K, shown as 1.44M, and 1440 sectors are 720K. A size of 0
    // means that the drive is empty, not that it is no floppy.
    const Row rows[] = {
        {"the floppy interface, a 1.44M disk in it", "04", 2880, "1", "USB floppy drive TEAC FD-05PUB, 1.44M disk in it"},
        {"the floppy interface, no disk", "04", 0, "1", "USB floppy drive TEAC FD-05PUB, no disk in it"},
        {"another interface, a 720K medium", "06", 1440, "1", "USB floppy drive TEAC FD-05PUB, 720K disk in it"},
        {"a memory stick", "06", 31250000, "1", ""},
        {"not removable", "04", 2880, "0", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new machine for each row, so that the sdb of the row before is not found again.
        FakeMachine machine;
        machine.usbDisk("sdb", row.subclass, row.sectors, row.removable);
        const DriveDetection found = DetectDrives(machine.roots());
        if (row.description[0] == '\0') {
            EXPECT_TRUE(found.drives.empty());
            continue;
        }
        ASSERT_EQ(found.drives.size(), 1u);
        EXPECT_EQ(found.drives[0].kind, DriveKind::UsbFloppy);
        EXPECT_EQ(found.drives[0].path, machine.roots().dev + "/sdb");
        EXPECT_EQ(found.drives[0].description, row.description);
    }
}

TEST(DriveDetection, AFloppyDeviceIsFoundAndSomethingElseInItsPlaceIsSaid)
{
    FakeMachine machine;
    if (!machine.blockDevice("fd0"))
        GTEST_SKIP() << "no device nodes can be made here (" << std::strerror(errno) << ")";
    // A regular file in the place of the second floppy: it must lead to a note and not to a drive.
    machine.write("dev/fd1", "not a device");
    const DriveDetection found = DetectDrives(machine.roots());
    ASSERT_EQ(found.drives.size(), 1u);
    EXPECT_EQ(found.drives[0].kind, DriveKind::Floppy);
    EXPECT_EQ(found.drives[0].path, machine.roots().dev + "/fd0");
    EXPECT_EQ(found.drives[0].description, "floppy drive") << "no driver answers for this node";
    // Other notes may follow, so only a lower limit is set and the first note is compared.
    ASSERT_GE(found.notes.size(), 1u);
    EXPECT_EQ(found.notes[0], machine.roots().dev + "/fd1 is there but is no disk device.");
}

TEST(DriveDetection, ADeviceTheUserMayNotOpenSaysWhichGroupToJoin)
{
    struct Row {
        const char* name;
        int error;
        const char* advice;
    };
    // The error number, the group and the user are passed in, so no real device or account is
    // needed. An error of 0 gives no advice, and the group and user appear only in the answer to
    // EACCES.
    const Row rows[] = {
        {"may open", 0, ""},
        {"not in the group", EACCES,
         "Ye may not open /dev/fd0: it belongs to the group \"floppy\", and ye are not in it.  "
         "Join it with \"sudo adduser jim floppy\", then log out and in again."},
        {"not there", ENOENT, "/dev/fd0 is not there."},
        {"read-only", EROFS, "/dev/fd0 is on a read-only file system: copies cannot be written to it."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AccessAdvice("/dev/fd0", row.error, "floppy", "jim"), row.advice) << row.name;
}

TEST(DriveDetection, TheDriversDriveTypesInWords)
{
    // The type is matched without regard to case, and one that is not known is shown as it stands
    // in brackets.
    EXPECT_EQ(FloppyTypeWords("H1440"), "3.5\" 1.44M floppy drive");
    EXPECT_EQ(FloppyTypeWords("h1200"), "5.25\" 1.2M floppy drive");
    EXPECT_EQ(FloppyTypeWords("X999"), "floppy drive (X999)");
}

TEST(DriveDetection, ADeviceThatIsNotThereIsSaidSo)
{
    // This one asks the real file system, hence a path that should exist nowhere. The wording is
    // the same as for ENOENT above.
    EXPECT_EQ(DeviceAccessProblem("/nonexistent-brinekeg/fd0"), "/nonexistent-brinekeg/fd0 is not there.");
}
