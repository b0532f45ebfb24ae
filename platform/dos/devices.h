// Devices: the diskette count, direct access to a whole drive by its name
// ("A:"), and the disk category of device I/O control with its packets.
#pragma once

#include <cstddef>

#include "platform/base/types.h"

// ---- Device configuration -------------------------------------------------

constexpr ULONG DEVINFO_FLOPPY = 2;  // one byte: the number of diskette drives

// DEVINFO_FLOPPY writes the number of configured drives (see docs/drives.md).
APIRET DosDevConfig(PVOID info, ULONG item);

// What the configuration says of one drive letter, beyond what the old
// platform knew: whether writes to it are to be verified, and what stands
// behind it in words.
struct DRIVEINFO {
    BOOL verifyWrites;      // "verify = yes": the writer reads each track back and compares
    ULONG readRetries;      // "retries = N": tries of each sector of a track that failed to read
    BOOL rescueReads;       // "rescue = yes": a read goes on past sectors that stay bad
    char description[160];  // "image /home/me/a.img", cut to fit, NUL-terminated
    char medium[4096];      // the file or device the drive's last step read or wrote; empty: not known
    BOOL imageFile;         // one image file stands behind it: DosSetDriveImage can put another there
};
// ERROR_INVALID_DRIVE for a letter that names no drive.
APIRET DosQueryDriveInfo(char letter, DRIVEINFO* info);

// Puts another image file behind an image-file drive, as another disk goes
// into a drive: the next open of the letter opens `path`. An empty path puts
// the drive's own image back. ERROR_INVALID_DRIVE for a letter that is no
// image-file drive.
APIRET DosSetDriveImage(char letter, PCSZ path);

// ---- Opening a drive ------------------------------------------------------

constexpr ULONG FILE_NORMAL = 0x0000;

constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;

constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;

constexpr ULONG FILE_OPENED = 0x0001;  // *action after a successful open

// Opens a configured drive for direct access. Only a drive name (a letter and
// a colon) opened with OPEN_FLAGS_DASD, read-write and denying all sharing is
// provided, which is how the disk workers open their drives:
//   not a drive name             ERROR_INVALID_NAME
//   no drive with that letter    ERROR_INVALID_DRIVE
//   another open mode            ERROR_INVALID_PARAMETER
//   held by anyone else          ERROR_DEVICE_IN_USE
// and the drive's own answer otherwise (no medium: ERROR_NOT_READY ...). A
// letter never names a path.
APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG size, ULONG attribute, ULONG openFlags,
               ULONG openMode, PVOID extendedAttributes);
// Unlocks the drive if it is still locked and gives it back.
APIRET DosClose(HFILE file);

// ---- Device I/O control, category IOCTL_DISK --------------------------------

constexpr ULONG IOCTL_DISK = 8;

constexpr ULONG DSK_LOCKDRIVE = 0x00;
constexpr ULONG DSK_UNLOCKDRIVE = 0x01;
constexpr ULONG DSK_SETDEVICEPARAMS = 0x43;
constexpr ULONG DSK_WRITETRACK = 0x44;
constexpr ULONG DSK_FORMATVERIFY = 0x45;
constexpr ULONG DSK_GETDEVICEPARAMS = 0x63;
constexpr ULONG DSK_READTRACK = 0x64;
// Beyond the old platform's requests; parameter one byte 0 for both.
// Whether the medium was changed since the drive was last asked (or
// opened): data one byte, MEDIUM_CHANGED, MEDIUM_NOT_CHANGED or
// MEDIUM_CHANGE_UNKNOWN for a drive that cannot tell.
constexpr ULONG DSK_QUERYMEDIUMCHANGE = 0x70;
// The heads back to a known place before a failed sector is read again; no data.
constexpr ULONG DSK_RECALIBRATE = 0x71;
// The last track of a write or format is in: what was written becomes the
// disk (an image file is replaced only now, whole); no data.
constexpr ULONG DSK_FINISHWRITE = 0x72;
// What the copy about to be written is: data the title's bytes (UTF-8, no
// NUL needed), at most DSK_COPYTITLE_MAX; a folder drive names the file of
// the copy after it.
constexpr ULONG DSK_NAMECOPY = 0x73;
constexpr ULONG DSK_COPYTITLE_MAX = 1024;

constexpr BYTE MEDIUM_CHANGED = 0;
constexpr BYTE MEDIUM_NOT_CHANGED = 1;
constexpr BYTE MEDIUM_CHANGE_UNKNOWN = 2;

// The one-byte parameter of DSK_GETDEVICEPARAMS and DSK_SETDEVICEPARAMS.
constexpr BYTE DEVPARAMS_MEDIUM = 1;      // get: the parameters of the medium now in the drive
constexpr BYTE DEVPARAMS_SET_MEDIUM = 2;  // set: for the medium, and for every later get

// The command byte of the track layout and track format packets.
constexpr BYTE TRACK_CMD_ANY_LAYOUT = 0;   // sector numbers in any order
constexpr BYTE TRACK_CMD_CONSECUTIVE = 1;  // sectors numbered 1 to n in order

// One request on an open drive. `params` and `data` are the request's packets
// with their maximum lengths; *paramsLength and *dataLength carry the lengths
// passed in and, where a request returns something, the length returned.
APIRET DosDevIOCtl(HFILE file, ULONG category, ULONG function, PVOID params, ULONG paramsMax,
                   ULONG* paramsLength, PVOID data, ULONG dataMax, ULONG* dataLength);

#pragma pack(push, 1)

// The parameters of a medium, 36 bytes. The disk workers use five fields
// (bytes per sector, total sectors, sectors per track, heads, cylinders) and
// carry the rest along.
struct BIOSPARAMETERBLOCK {
    USHORT bytesPerSector;    // 0
    BYTE sectorsPerCluster;   // 2
    USHORT reservedSectors;   // 3
    BYTE fatCount;            // 5
    USHORT rootEntries;       // 6
    USHORT totalSectors;      // 8: 0 when largeTotalSectors holds the count
    BYTE mediaDescriptor;     // 10
    USHORT sectorsPerFat;     // 11
    USHORT sectorsPerTrack;   // 13
    USHORT heads;             // 15
    ULONG hiddenSectors;      // 17
    ULONG largeTotalSectors;  // 21
    BYTE reserved[6];         // 25
    USHORT cylinders;         // 31
    BYTE deviceType;          // 33: DEVTYPE_*
    USHORT deviceAttributes;  // 34: DEVATTR_*
};

// One entry of a track layout's table: a sector to read or write.
struct TRACKLAYOUTENTRY {
    USHORT sectorNumber;  // the id on the track, from 1
    USHORT sectorSize;    // bytes
};

// Parameter packet of DSK_READTRACK and DSK_WRITETRACK: a 9-byte header and
// a table of 4 bytes per sector (allocated as 9 + 4 x sectors bytes).
struct TRACKLAYOUT {
    BYTE command;  // TRACK_CMD_*
    USHORT head;
    USHORT cylinder;
    USHORT firstSector;  // index into trackTable of the first sector to move
    USHORT sectorCount;  // sectors to move from there
    TRACKLAYOUTENTRY trackTable[];
};

// One entry of a track format's table: the id field written for a sector.
struct TRACKFORMATENTRY {
    BYTE cylinder;
    BYTE head;
    BYTE sectorId;
    BYTE sizeCode;  // 0: 128 bytes, 1: 256, 2: 512, 3: 1024
};

// Parameter packet of DSK_FORMATVERIFY: a 9-byte header and a table of 4
// bytes per sector.
struct TRACKFORMAT {
    BYTE command;  // TRACK_CMD_*
    USHORT head;
    USHORT cylinder;
    USHORT reserved;  // 0
    USHORT sectorCount;
    TRACKFORMATENTRY formatTable[];
};

#pragma pack(pop)

static_assert(sizeof(BIOSPARAMETERBLOCK) == 36);
static_assert(offsetof(BIOSPARAMETERBLOCK, bytesPerSector) == 0);
static_assert(offsetof(BIOSPARAMETERBLOCK, totalSectors) == 8);
static_assert(offsetof(BIOSPARAMETERBLOCK, mediaDescriptor) == 10);
static_assert(offsetof(BIOSPARAMETERBLOCK, sectorsPerTrack) == 13);
static_assert(offsetof(BIOSPARAMETERBLOCK, heads) == 15);
static_assert(offsetof(BIOSPARAMETERBLOCK, largeTotalSectors) == 21);
static_assert(offsetof(BIOSPARAMETERBLOCK, cylinders) == 31);
static_assert(offsetof(BIOSPARAMETERBLOCK, deviceAttributes) == 34);
static_assert(sizeof(TRACKLAYOUTENTRY) == 4 && sizeof(TRACKFORMATENTRY) == 4);
static_assert(sizeof(TRACKLAYOUT) == 9 && offsetof(TRACKLAYOUT, trackTable) == 9);
static_assert(offsetof(TRACKLAYOUT, cylinder) == 3 && offsetof(TRACKLAYOUT, sectorCount) == 7);
static_assert(sizeof(TRACKFORMAT) == 9 && offsetof(TRACKFORMAT, formatTable) == 9);
static_assert(offsetof(TRACKFORMAT, cylinder) == 3 && offsetof(TRACKFORMAT, sectorCount) == 7);

// Device types of a parameter block (the drive's kind).
constexpr BYTE DEVTYPE_48TPI = 0;  // 5.25", 40 tracks: 160K to 360K
constexpr BYTE DEVTYPE_96TPI = 1;  // 5.25", 80 tracks: 1.2M
constexpr BYTE DEVTYPE_35 = 2;     // 3.5", 720K
constexpr BYTE DEVTYPE_35_HD = 7;  // 3.5", 1.44M
constexpr BYTE DEVTYPE_35_ED = 9;  // 3.5", 2.88M

// Device attributes of a parameter block.
constexpr USHORT DEVATTR_NONREMOVABLE = 0x0001;
constexpr USHORT DEVATTR_CHANGELINE = 0x0002;
