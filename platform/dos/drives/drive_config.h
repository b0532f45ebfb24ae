// The drive configuration: which drive letter is which device, image file or
// folder. One file, $XDG_CONFIG_HOME/brinekeg/drives.conf (docs/drives.md):
//
//   # a section per drive letter, one kind of drive in each
//   [A]
//   floppy = /dev/fd0
//   [B]
//   usb = /dev/sdb
//   [C]
//   image = ~/floppies/original.img
//   [D]
//   folder = ~/floppies/copies
//   capacity = 720K        # of the folder's blank disks; 1.44M unless set
//   verify = yes           # any drive: every track written is read back; no unless set
//   retries = 3            # any drive: tries of a bad sector after the first; 3 unless set
//   rescue = yes           # any drive: bad sectors are filled with a marker; no unless set
//
// Without the file, A: and B: are /dev/fd0 and /dev/fd1 where they exist; where
// neither does, two folder drives under $XDG_DATA_HOME/brinekeg/drives stand in,
// and they verify.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives/drive.h"
#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

// How often a sector of a failed track is read again, unless the
// configuration says otherwise, and the most it may say.
constexpr int DefaultReadRetries = 3;
constexpr int MaxReadRetries = 99;

enum class DriveKind {
    Floppy,
    UsbFloppy,
    ImageFile,
    Folder
};

struct DriveSetting {
    char letter;  // 'A' to 'Z'
    DriveKind kind;
    std::string path;                          // absolute
    const StandardFormat* capacity = nullptr;  // folder drives: of the blank disks
    bool verify = false;                       // writes are read back and compared
    int retries = DefaultReadRetries;          // of each sector of a track that failed to read
    bool rescue = false;                       // a read keeps going past sectors that stay bad
};

// What stands behind two settings is the same drive.
bool SameDrive(const DriveSetting& a, const DriveSetting& b);

// One mistake of the file, or a reason it could not be read.
struct DriveProblem {
    std::string text;  // "drives.conf:4: ...", the file's name and the line first
    int line = 0;      // 0: the file as a whole
    char letter = 0;   // the section it is in, 0 for none
    std::string what;  // the text without the file's name and line
};

struct DriveConfiguration {
    std::vector<DriveSetting> drives;    // in letter order
    std::vector<DriveProblem> problems;  // one per line skipped
};

// Relative paths are taken from `baseDirectory`, "~/" from `home`. A section
// with a problem is left out; the rest still count.
DriveConfiguration ParseDriveConfiguration(std::string_view text, std::string_view fileName,
                                           const std::string& baseDirectory, const std::string& home);

// $XDG_CONFIG_HOME (else ~/.config) /brinekeg/drives.conf; empty when the
// user has no home directory.
std::string DriveConfigurationPath();
// $XDG_DATA_HOME (else ~/.local/share) /brinekeg/drives; empty likewise, and
// then no folder drives stand in.
std::string DefaultFolderDrivesPath();

using DeviceExists = std::function<bool(const std::string& path)>;
DriveConfiguration DefaultDriveConfiguration(const DeviceExists& blockDeviceExists,
                                             const std::string& folderDrivesPath);

// The file when there is one, else the default.
DriveConfiguration LoadDriveConfiguration();

// The file as it was read, for the Drives dialog, which rewrites it.
struct DriveConfigurationFile {
    enum class Source {
        Missing,     // no file: the default drives
        Read,        // read and parsed; `text` holds it
        Unreadable,  // there but not readable as a file (a folder, a pipe, too large)
    };
    std::string path;  // empty when the user has no home
    Source source = Source::Missing;
    std::string text;
    DriveConfiguration config;  // what LoadDriveConfiguration gives
};
DriveConfigurationFile ReadDriveConfigurationFile();

std::unique_ptr<Drive> MakeDrive(const DriveSetting& setting);

}  // namespace dos::drives
