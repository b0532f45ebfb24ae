/*
 * Floppy drives are found in two passes that add to one DriveDetection: first the nodes fd0 to fd7
 * under roots.dev, then the removable sd disks listed under roots.sys/block. Both passes ask
 * DeviceAccessProblem about a drive they report, so one the user may not open is still listed,
 * with advice beside it. What cannot be found or read becomes a note, a plainer description or a
 * skipped disk, and does not end the search. No state is kept between calls.
 */
#include "platform/dos/drives/drive_detection.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fd.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

namespace {

// How many floppy devices the driver can have.
constexpr int MaxFloppyDevices = 8;
// A medium of up to 2.88 MB, in 512-byte sectors, is a floppy's.
constexpr long long LargestFloppySectors = 5760;
// USB mass storage, and its subclass for floppy drives (UFI).
constexpr const char* MassStorageClass = "08";
constexpr const char* FloppyInterfaceSubclass = "04";

struct TypeWords {
    const char* driverName;
    const char* words;
};

// The floppy driver's names of drive types (FDGETDRVTYP).
constexpr TypeWords FloppyTypes[] = {
    {"d360", "5.25\" 360K floppy drive"}, {"h1200", "5.25\" 1.2M floppy drive"},
    {"D360", "3.5\" 360K floppy drive"},  {"D720", "3.5\" 720K floppy drive"},
    {"H1440", "3.5\" 1.44M floppy drive"}, {"E2880", "3.5\" 2.88M floppy drive"},
};

// A file that cannot be opened gives an empty string, just as an empty file does, so callers see a
// missing sysfs attribute as one without a value.
std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // Vendor and model strings come padded with blanks: "TEAC    " becomes "TEAC".
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string GroupOf(const struct stat& st)
{
    if (const struct group* g = getgrgid(st.st_gid))
        return g->gr_name;
    // A group id without an entry in the group database is given as its number, so the advice
    // still names something.
    return std::to_string(st.st_gid);
}

std::string UserName()
{
    if (const struct passwd* p = getpwuid(geteuid()))
        return p->pw_name;
    // Without a passwd entry the advised command carries "$USER", which the shell fills in when
    // the command is run.
    return "$USER";
}

std::string FloppyType(const std::string& path)
{
    // O_NONBLOCK lets the open succeed with no disk in the drive. If it fails all the same, only
    // the type is lost: the drive is still reported.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "floppy drive";
    char name[16] = {};
    const bool known = ioctl(fd, FDGETDRVTYP, name) == 0;
    ::close(fd);
    // Ends the string even if all 16 bytes were filled.
    name[sizeof name - 1] = '\0';
    return known ? FloppyTypeWords(name) : "floppy drive";
}

void LookForFloppies(const DetectionRoots& roots, DriveDetection& found)
{
    for (int i = 0; i < MaxFloppyDevices; ++i) {
        const std::string path = roots.dev + "/fd" + std::to_string(i);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            // Only a missing fd0 earns a note; otherwise a machine with one drive would collect
            // seven of them.
            if (i == 0)
                found.notes.push_back(
                    "There is no " + path +
                    ": this machine shows no floppy drive of its own.  If it has one, load its driver "
                    "with \"sudo modprobe floppy\" and press Detect again.");
            continue;
        }
        if (!S_ISBLK(st.st_mode)) {
            found.notes.push_back(path + " is there but is no disk device.");
            continue;
        }
        found.drives.push_back({DriveKind::Floppy, path, FloppyType(path), DeviceAccessProblem(path)});
    }
}

// A USB device's interface is the floppy kind when the interface above the
// disk says so.
bool HasFloppyInterface(const std::string& deviceLink)
{
    char resolved[PATH_MAX];
    // The sysfs entry is a symbolic link. The climb below needs the resolved path, because the
    // parents of the link itself lead up the block tree and not to the USB interface.
    if (!realpath(deviceLink.c_str(), resolved))
        return false;
    std::string dir = resolved;
    // The nearest folder upwards whose class is mass storage decides. From
    // .../1-1:1.0/host2/target2:0:0/2:0:0:0 that takes three steps up, to 1-1:1.0; folders without
    // the file read as empty and are passed.
    while (dir.size() > 1) {
        if (FirstLine(dir + "/bInterfaceClass") == MassStorageClass)
            return FirstLine(dir + "/bInterfaceSubClass") == FloppyInterfaceSubclass;
        // At "/sys" the last slash is at 0, so `dir` becomes empty and the loop ends.
        dir = dir.substr(0, dir.rfind('/'));
    }
    return false;
}

std::vector<std::string> BlockDeviceNames(const std::string& sys)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir((sys + "/block").c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::strncmp(entry->d_name, "sd", 2) == 0)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    // readdir promises no order; sorting lists the drives alike each time. It goes by characters,
    // so "sdaa" comes before "sdb".
    std::sort(names.begin(), names.end());
    return names;
}

void LookForUsbFloppies(const DetectionRoots& roots, DriveDetection& found)
{
    // Kept apart from found.drives, which may already hold drives from the first pass.
    bool any = false;
    for (const std::string& name : BlockDeviceNames(roots.sys)) {
        const std::string block = roots.sys + "/block/" + name;
        if (FirstLine(block + "/removable") != "1")
            continue;
        // The kernel counts in 512-byte sectors whatever the disk's own sector size. A missing or
        // empty file gives 0, the same as no medium.
        const long long sectors = std::atoll(FirstLine(block + "/size").c_str());
        const bool floppyInterface = HasFloppyInterface(block + "/device");
        const bool floppySized = sectors > 0 && sectors <= LargestFloppySectors;
        // Either sign is enough. An empty drive has size 0 and is known by its interface alone; a
        // drive with another interface needs a medium of 1 to 5760 sectors, so an empty card
        // reader is left out.
        if (!floppyInterface && !floppySized)
            continue;
        std::string model = FirstLine(block + "/device/vendor");
        const std::string product = FirstLine(block + "/device/model");
        model += (model.empty() || product.empty() ? "" : " ") + product;
        std::string description = "USB floppy drive" + (model.empty() ? "" : " " + model);
        // 2880 sectors make 1474560 bytes to look up. A size that is neither standard nor 0 adds
        // no words about the disk.
        if (const StandardFormat* format = formatOfSize(static_cast<std::uint64_t>(sectors) * 512))
            description += std::string(", ") + format->name + " disk in it";
        else if (sectors == 0)
            description += ", no disk in it";
        const std::string path = roots.dev + "/" + name;
        found.drives.push_back({DriveKind::UsbFloppy, path, description, DeviceAccessProblem(path)});
        any = true;
    }
    if (!any)
        found.notes.push_back("No USB floppy drive is plugged in.");
}

}  // namespace

std::string FloppyTypeWords(const std::string& driverName)
{
    // Case matters: "d360" is a 5.25" drive and "D360" a 3.5" one. A name not in the table is
    // shown in brackets as the driver gave it.
    for (const TypeWords& t : FloppyTypes)
        if (driverName == t.driverName)
            return t.words;
    return driverName.empty() ? "floppy drive" : "floppy drive (" + driverName + ")";
}

std::string AccessAdvice(const std::string& device, int error, const std::string& group, const std::string& user)
{
    switch (error) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return "Ye may not open " + device + ": it belongs to the group \"" + group +
               "\", and ye are not in it.  Join it with \"sudo adduser " + user + " " + group +
               "\", then log out and in again.";
    case EROFS:
        return device + " is on a read-only file system: copies cannot be written to it.";
    case ENOENT:
        return device + " is not there.";
    default:
        return device + " cannot be opened: " + std::strerror(error) + ".";
    }
}

std::string DeviceAccessProblem(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const int error = errno;  // before anything else can change it
        return AccessAdvice(path, error, "", UserName());
    }
    // access checks permissions without opening the device, so a drive with no disk in it does not
    // count as a problem.
    if (access(path.c_str(), R_OK | W_OK) == 0)
        return {};
    // GroupOf and UserName may change errno, and the order in which arguments are evaluated is not
    // fixed, so it is saved first.
    const int error = errno;
    return AccessAdvice(path, error, GroupOf(st), UserName());
}

DriveDetection DetectDrives(const DetectionRoots& roots)
{
    DriveDetection found;
    LookForFloppies(roots, found);
    LookForUsbFloppies(roots, found);
    return found;
}

}  // namespace dos::drives
