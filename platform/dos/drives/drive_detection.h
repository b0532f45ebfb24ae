// Looking for the floppy drives of this machine: the floppy driver's
// devices (/dev/fd0 ...) and USB floppy drives (removable USB disks of the
// floppy interface, or holding a floppy-sized medium), each with what it is
// and whether the user may open it; and, said plainly, what is not there.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/drives/drive_config.h"

namespace dos::drives {

struct DetectedDrive {
    DriveKind kind;           // Floppy or UsbFloppy
    std::string path;         // "/dev/fd0", "/dev/sdb"
    std::string description;  // "3.5\" 1.44M floppy drive", "USB floppy drive TEAC FD-05PUB, 1.44M disk in it"
    std::string accessProblem;  // why the user may not open it and how to fix that; empty when they may
};

struct DriveDetection {
    std::vector<DetectedDrive> drives;
    std::vector<std::string> notes;  // what was looked for and not found, one sentence each
};

// Where to look; tests give folders of their own.
struct DetectionRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
};

DriveDetection DetectDrives(const DetectionRoots& roots = {});

// Why the user may not open a device for reading and writing, and what to
// do about it; empty when they may. `error` is errno of the failed access
// check, `group` the name of the group that owns the device, `user` the
// user's login.
std::string AccessAdvice(const std::string& device, int error, const std::string& group, const std::string& user);
// The same, asked of the system for the device at `path`.
std::string DeviceAccessProblem(const std::string& path);

// The words for the floppy driver's name of a drive type ("H1440").
std::string FloppyTypeWords(const std::string& driverName);

}  // namespace dos::drives
