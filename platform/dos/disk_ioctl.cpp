// Device I/O control of the disk category: each request's packets checked and
// decoded, then handed to the drive's back end.
#include <cstring>
#include <string>

#include "platform/dos/devices.h"
#include "platform/dos/drives/back_end_call.h"
#include "platform/dos/open_drives.h"
#include "platform/dos/result_codes.h"

namespace {

using dos::drives::Drive;
using dos::drives::FormatRequest;
using dos::drives::SectorId;
using dos::drives::TrackRequest;

// A request's packets as the caller passed them.
struct Packets {
    // The Max fields are the sizes of the caller's buffers. The length pointers may be null, and
    // then the maximum counts as the length passed in.
    PVOID params;
    ULONG paramsMax;
    ULONG* paramsLength;
    PVOID data;
    ULONG dataMax;
    ULONG* dataLength;

    // The length passed in: the in/out length when given, else the maximum.
    ULONG paramsIn() const { return paramsLength ? *paramsLength : paramsMax; }
    ULONG dataIn() const { return dataLength ? *dataLength : dataMax; }
    // Both the buffer and the length passed in must cover the bytes: with paramsMax 45 but
    // *paramsLength 9, haveParams(13) is false.
    bool haveParams(ULONG bytes) const { return params && paramsMax >= bytes && paramsIn() >= bytes; }
    bool haveData(ULONG bytes) const { return data && dataMax >= bytes && dataIn() >= bytes; }
    BYTE paramByte() const { return *static_cast<const BYTE*>(params); }
};

// These are 9 and 4 bytes. They serve the format packet too, as the assertions in devices.h hold
// TRACKFORMAT and its entries to the same sizes.
constexpr ULONG HeaderBytes = sizeof(TRACKLAYOUT);
constexpr ULONG EntryBytes = sizeof(TRACKLAYOUTENTRY);

// The command is checked but not put into the request. The back end gets the sector ids in the
// order of the table.
bool knownCommand(BYTE command)
{
    return command == TRACK_CMD_ANY_LAYOUT || command == TRACK_CMD_CONSECUTIVE;
}

// The flag is set only when the back end granted the lock, as DosClose goes by it to decide
// whether an unlock is still due.
APIRET Lock(dos::OpenDrive& opened, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0)
        return ERROR_INVALID_PARAMETER;
    APIRET rc = opened.drive->lock();
    if (rc == NO_ERROR)
        opened.locked = true;
    return rc;
}

APIRET Unlock(dos::OpenDrive& opened, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0)
        return ERROR_INVALID_PARAMETER;
    opened.drive->unlock();  // passed on even when the lock was refused
    opened.locked = false;
    return NO_ERROR;
}

// Only dataMax is checked for the data, not the length passed in, because the packet is output
// alone. The local copy keeps the caller's buffer untouched when the drive gives an error.
APIRET getDeviceParams(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != DEVPARAMS_MEDIUM || !p.data ||
        p.dataMax < sizeof(BIOSPARAMETERBLOCK))
        return ERROR_INVALID_PARAMETER;
    BIOSPARAMETERBLOCK bpb{};
    if (APIRET rc = drive.queryParameters(bpb))
        return rc;
    std::memcpy(p.data, &bpb, sizeof bpb);
    if (p.dataLength)
        *p.dataLength = sizeof bpb;
    return NO_ERROR;
}

// Here the data is input, so both dataMax and the length passed in must cover the 36 bytes.
APIRET setDeviceParams(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != DEVPARAMS_SET_MEDIUM || !p.haveData(sizeof(BIOSPARAMETERBLOCK)))
        return ERROR_INVALID_PARAMETER;
    BIOSPARAMETERBLOCK bpb;
    std::memcpy(&bpb, p.data, sizeof bpb);
    return drive.setParameters(bpb);
}

APIRET queryMediumChange(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0 || !p.data || p.dataMax < 1)
        return ERROR_INVALID_PARAMETER;
    // This preset is the answer for CannotTell, whose case changes nothing.
    BYTE answer = MEDIUM_CHANGE_UNKNOWN;
    switch (drive.queryMediumChange()) {
    case dos::drives::MediumChange::Changed:
        answer = MEDIUM_CHANGED;
        break;
    case dos::drives::MediumChange::NotChanged:
        answer = MEDIUM_NOT_CHANGED;
        break;
    case dos::drives::MediumChange::CannotTell:
        break;
    }
    *static_cast<BYTE*>(p.data) = answer;
    if (p.dataLength)
        *p.dataLength = 1;
    return NO_ERROR;
}

APIRET recalibrate(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0)
        return ERROR_INVALID_PARAMETER;
    return drive.recalibrate();
}

APIRET finishWrite(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0)
        return ERROR_INVALID_PARAMETER;
    return drive.finishWrite();
}

// The length passed in alone says where the title ends. 1024 bytes pass and 1025 are refused, as
// is a length beyond dataMax, which would read past the buffer. A length of 0 gives an empty
// title, but data must still not be null.
APIRET nameCopy(Drive& drive, const Packets& p)
{
    if (!p.haveParams(1) || p.paramByte() != 0 || !p.data || p.dataIn() > DSK_COPYTITLE_MAX ||
        p.dataIn() > p.dataMax)
        return ERROR_INVALID_PARAMETER;
    drive.nameNextCopy(std::string(static_cast<const char*>(p.data), p.dataIn()));
    return NO_ERROR;
}

// The layout packet's sectors firstSector to firstSector + sectorCount - 1,
// which must lie inside the packet, and the data they need.
APIRET decodeTrackLayout(const Packets& p, TrackRequest& request, ULONG& bytes)
{
    // The header has to be there before its counts can be read, and only those counts tell how
    // long the table must be. With firstSector 9 and sectorCount 9 the packet needs 9 + 4 x 18 =
    // 81 bytes. The largest 16-bit values give 524289, so the sum cannot overflow a ULONG.
    if (!p.haveParams(HeaderBytes))
        return ERROR_INVALID_PARAMETER;
    const auto* layout = static_cast<const TRACKLAYOUT*>(p.params);
    const ULONG first = layout->firstSector;
    const ULONG count = layout->sectorCount;
    if (!knownCommand(layout->command) || !p.haveParams(HeaderBytes + EntryBytes * (first + count)))
        return ERROR_INVALID_PARAMETER;
    request.cylinder = layout->cylinder;
    request.head = layout->head;
    // This is the length the caller passed, which may be more than the table needs.
    request.packetLength = p.paramsIn();
    request.sectors.resize(count);
    bytes = 0;
    for (ULONG i = 0; i < count; ++i) {
        // firstSector is an index into the table, not a sector number; the id on the track comes
        // from the entry. The sizes add up to the data needed, so nine sectors of 512 bytes make
        // 4608. Even 65535 entries of 65535 bytes still fit a ULONG.
        const TRACKLAYOUTENTRY& entry = layout->trackTable[first + i];
        request.sectors[i] = SectorId{entry.sectorNumber, entry.sectorSize};
        bytes += entry.sectorSize;
    }
    // This holds for reads as well: a *dataLength given by the caller must on entry be at least
    // the bytes to be read. With no sectors the sum is 0, yet data must still not be null.
    return p.haveData(bytes) ? NO_ERROR : ERROR_INVALID_PARAMETER;
}

APIRET ReadTrack(Drive& drive, const Packets& p)
{
    TrackRequest request;
    ULONG bytes;
    if (APIRET rc = decodeTrackLayout(p, request, bytes))
        return rc;
    APIRET rc = drive.readTrack(request, static_cast<BYTE*>(p.data));
    // The length is set to the bytes of the chosen sectors, which may be less than the caller
    // passed in. After an error it keeps its old value.
    if (rc == NO_ERROR && p.dataLength)
        *p.dataLength = bytes;
    return rc;
}

// The decoding has already made sure that data holds every sector's bytes. *dataLength is left as
// it was, since a write returns nothing.
APIRET WriteTrack(Drive& drive, const Packets& p)
{
    TrackRequest request;
    ULONG bytes;
    if (APIRET rc = decodeTrackLayout(p, request, bytes))
        return rc;
    return drive.writeTrack(request, static_cast<const BYTE*>(p.data));
}

APIRET formatVerify(Drive& drive, const Packets& p)
{
    // At least one byte of data must come with the request, though none of it is read here or
    // handed on. As with a track layout, the header is checked before its count is used: 18
    // sectors need 9 + 4 x 18 = 81 bytes.
    if (!p.haveParams(HeaderBytes) || !p.haveData(1))
        return ERROR_INVALID_PARAMETER;
    const auto* format = static_cast<const TRACKFORMAT*>(p.params);
    const ULONG count = format->sectorCount;
    if (!knownCommand(format->command) || !p.haveParams(HeaderBytes + EntryBytes * count))
        return ERROR_INVALID_PARAMETER;
    FormatRequest request;
    request.cylinder = format->cylinder;
    request.head = format->head;
    request.packetLength = p.paramsIn();
    // The entries are copied, so the request has its own table apart from the caller's packet.
    request.sectors.assign(format->formatTable, format->formatTable + count);
    return drive.formatTrack(request);
}

}  // namespace

APIRET DosDevIOCtl(HFILE file, ULONG category, ULONG function, PVOID params, ULONG paramsMax,
                   ULONG* paramsLength, PVOID data, ULONG dataMax, ULONG* dataLength)
{
    // The handle is judged first, then the category, and the function last. The shared pointer
    // keeps the drive object alive until the request is over, even if DosClose takes its entry out
    // of the table.
    std::shared_ptr<dos::OpenDrive> opened = dos::findOpenDrive(file);
    if (!opened)
        return ERROR_INVALID_HANDLE;
    if (category != IOCTL_DISK)
        return ERROR_INVALID_CATEGORY;
    const Packets p{params, paramsMax, paramsLength, data, dataMax, dataLength};
    // Requests on one handle run one after another, and DosClose waits on the same mutex. Each
    // open drive has its own, so a slow track on one does not hold up another.
    std::lock_guard lock(opened->mutex);
    Drive& drive = *opened->drive;
    // The decoding runs inside the call too, so a failed allocation for a sector table or a title
    // also comes back as ERROR_NOT_ENOUGH_MEMORY.
    return dos::drives::BackEndCall([&]() -> APIRET {
        switch (function) {
        case DSK_LOCKDRIVE:
            return Lock(*opened, p);
        case DSK_UNLOCKDRIVE:
            return Unlock(*opened, p);
        case DSK_GETDEVICEPARAMS:
            return getDeviceParams(drive, p);
        case DSK_SETDEVICEPARAMS:
            return setDeviceParams(drive, p);
        case DSK_READTRACK:
            return ReadTrack(drive, p);
        case DSK_WRITETRACK:
            return WriteTrack(drive, p);
        case DSK_FORMATVERIFY:
            return formatVerify(drive, p);
        case DSK_QUERYMEDIUMCHANGE:
            return queryMediumChange(drive, p);
        case DSK_RECALIBRATE:
            return recalibrate(drive, p);
        case DSK_FINISHWRITE:
            return finishWrite(drive, p);
        case DSK_NAMECOPY:
            return nameCopy(drive, p);
        default:
            return ERROR_INVALID_FUNCTION;
        }
    });
}
