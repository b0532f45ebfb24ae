/*
 * Hands out handles for whole drives and keeps the table that maps each handle to its open drive,
 * next to a few calls that answer from the drive configuration or change it. DosOpen finds the
 * drive by letter, opens its back end and only then enters it under a new handle. Requests look
 * the handle up through findOpenDrive. DosClose takes the entry out first and then closes the back
 * end. The slow back-end calls run without the table's mutex, so a lookup for another drive does
 * not wait for them.
 */
#include "platform/dos/devices.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/ascii.h"
#include "platform/dos/drives/back_end_call.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/open_drives.h"
#include "platform/dos/result_codes.h"

namespace dos {

namespace {

// DosOpen takes openingOrClosing before mutex. DosClose lets go of mutex before it takes
// openingOrClosing, so the two cannot wait for each other in a circle.
struct OpenDrives {
    std::mutex mutex;             // over byHandle and nextHandle
    std::mutex openingOrClosing;  // one drive open or close at a time; may be slow (a disk spins up)
    std::map<HFILE, std::shared_ptr<OpenDrive>> byHandle;
    HFILE nextHandle = 0x100;
};

OpenDrives& openDrives()
{
    static OpenDrives* o = new OpenDrives;  // used by threads still running at exit
    return *o;
}

constexpr ULONG AccessMask = 0x0007;
constexpr ULONG ShareMask = 0x0070;

// "A:" -> 'A'; anything else names no drive.
bool driveLetterOf(PCSZ name, char& letter)
{
    // The tests run left to right and stop at the first mismatch, so an empty name is never read
    // past its NUL. "a:" gives 'A', while "A:x" fails at the third character.
    if (!name || !ascii::isAlpha(name[0]) || name[1] != ':' || name[2] != '\0')
        return false;
    letter = ascii::toUpper(name[0]);
    return true;
}

// For example 0x8012 passes: 0x8000 for the whole drive, 0x0010 to deny sharing, 0x0002 for
// read-write. Bits outside these masks, such as OPEN_FLAGS_FAIL_ON_ERROR, are not looked at.
bool isDirectAccessMode(ULONG openFlags, ULONG openMode)
{
    return openFlags == OPEN_ACTION_OPEN_IF_EXISTS && (openMode & OPEN_FLAGS_DASD) &&
           (openMode & AccessMask) == OPEN_ACCESS_READWRITE &&
           (openMode & ShareMask) == OPEN_SHARE_DENYREADWRITE;
}

}  // namespace

// The caller gets a share of the ownership, so the drive object outlives a DosClose that removes
// the entry meanwhile.
std::shared_ptr<OpenDrive> findOpenDrive(HFILE file)
{
    OpenDrives& o = openDrives();
    std::lock_guard lock(o.mutex);
    auto it = o.byHandle.find(file);
    return it == o.byHandle.end() ? nullptr : it->second;
}

}  // namespace dos

APIRET DosDevConfig(PVOID info, ULONG item)
{
    if (!info || item != DEVINFO_FLOPPY)
        return ERROR_INVALID_PARAMETER;
    // Drives are offered by letter from A: on, so a letter after a gap
    // cannot be counted among them.
    *static_cast<BYTE*>(info) = static_cast<BYTE>(dos::drives::DriveCountFromA());
    return NO_ERROR;
}

APIRET DosQueryDriveInfo(char letter, DRIVEINFO* info)
{
    if (!info)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<dos::drives::Drive> drive = dos::drives::driveOf(letter);
    if (!drive)
        return ERROR_INVALID_DRIVE;
    info->verifyWrites = drive->verifiesWrites() ? TRUE : FALSE;
    info->readRetries = static_cast<ULONG>(drive->readRetries());
    info->rescueReads = drive->rescuesReads() ? TRUE : FALSE;
    const std::string text = drive->describe();
    // At most 159 of the 160 bytes are text, which leaves room for the NUL.
    const std::size_t length = std::min(text.size(), sizeof info->description - 1);
    std::memcpy(info->description, text.data(), length);
    info->description[length] = '\0';
    const std::string medium = drive->mediumName();
    const std::size_t mediumLength =
        medium.size() < sizeof info->medium ? medium.size() : 0;  // never half a path
    std::memcpy(info->medium, medium.data(), mediumLength);
    info->medium[mediumLength] = '\0';
    const std::optional<dos::drives::DriveSetting> setting = dos::drives::settingOf(letter);
    info->imageFile = setting && setting->kind == dos::drives::DriveKind::ImageFile ? TRUE : FALSE;
    return NO_ERROR;
}

APIRET DosSetDriveImage(char letter, PCSZ path)
{
    return dos::drives::SetDriveImage(letter, path ? path : "");
}

APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG size, ULONG attribute, ULONG openFlags,
               ULONG openMode, PVOID extendedAttributes)
{
    char letter;
    if (!dos::driveLetterOf(name, letter))
        return ERROR_INVALID_NAME;
    if (!file || !dos::isDirectAccessMode(openFlags, openMode) || size != 0 || extendedAttributes)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<dos::drives::Drive> drive = dos::drives::driveOf(letter);
    if (!drive)
        return ERROR_INVALID_DRIVE;

    dos::OpenDrives& o = dos::openDrives();
    std::lock_guard opening(o.openingOrClosing);
    if (APIRET rc = dos::drives::BackEndCall([&] { return drive->open(); }))
        return rc;
    auto opened = std::make_shared<dos::OpenDrive>();
    opened->drive = std::move(drive);
    std::lock_guard lock(o.mutex);
    // Handles count up from 0x100 and a closed one is not put back, so a stale handle does not
    // soon name another drive.
    const HFILE handle = o.nextHandle++;
    o.byHandle[handle] = std::move(opened);
    *file = handle;
    if (action)
        *action = FILE_OPENED;
    return NO_ERROR;
}

APIRET DosClose(HFILE file)
{
    dos::OpenDrives& o = dos::openDrives();
    std::shared_ptr<dos::OpenDrive> opened;
    {
        // With the entry gone, a second DosClose of the same handle gets ERROR_INVALID_HANDLE, and
        // new requests no longer find the drive.
        std::lock_guard lock(o.mutex);
        auto it = o.byHandle.find(file);
        if (it == o.byHandle.end())
            return ERROR_INVALID_HANDLE;
        opened = std::move(it->second);
        o.byHandle.erase(it);
    }
    // DosDevIOCtl holds this mutex for a whole request, so one that is already running ends before
    // the drive is unlocked and closed.
    std::lock_guard requestLock(opened->mutex);
    if (opened->locked)
        opened->drive->unlock();
    opened->locked = false;
    std::lock_guard closing(o.openingOrClosing);
    // Whatever close() throws is dropped here: the handle is already gone, so the caller gets
    // NO_ERROR.
    dos::drives::BackEndCall([&] {
        opened->drive->close();
        return NO_ERROR;
    });
    return NO_ERROR;
}
