/*
 * Turns each drive operation the tests need into one DosOpen or DosDevIOCtl call and hands its
 * result code back unchanged. OpenDrive yields the handle the other requests take. Track transfers
 * and formatting first need a packet from layoutPacket or formatPacket, and that vector then
 * serves as the call's parameter buffer.
 */
#include "tests/platform/dos/drives/drive_requests.h"

namespace dos_testing {

APIRET OpenDrive(PCSZ name, HFILE& handle)
{
    ULONG action = 0;
    // A missing name is an error here and is not created, hence the size of 0; `action` is
    // required by the call and then dropped.
    return DosOpen(name, &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, DirectAccessMode,
                   nullptr);
}

APIRET Control(HFILE drive, ULONG function)
{
    BYTE parameter = 0, data = 0;
    ULONG parameterLength = 1, dataLength = 1;
    return DosDevIOCtl(drive, IOCTL_DISK, function, &parameter, 16, &parameterLength, &data, 16, &dataLength);
}

APIRET getParameters(HFILE drive, BIOSPARAMETERBLOCK& bpb)
{
    BYTE command = DEVPARAMS_MEDIUM;
    ULONG commandLength = 1, dataLength = 0;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, 16, &commandLength, &bpb, sizeof bpb,
                       &dataLength);
}

APIRET SetParameters(HFILE drive, const BIOSPARAMETERBLOCK& bpb)
{
    BYTE command = DEVPARAMS_SET_MEDIUM;
    // The call takes a writable buffer, so it gets a copy and the caller's const block stays as it
    // is.
    BIOSPARAMETERBLOCK copy = bpb;
    ULONG commandLength = 1, dataLength = sizeof copy;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_SETDEVICEPARAMS, &command, 16, &commandLength, &copy,
                       sizeof copy, &dataLength);
}

std::vector<BYTE> layoutPacket(USHORT cylinder, USHORT head, USHORT sectors, USHORT bytesPerSector)
{
    // Room for one entry per sector on top of the whole struct, so the loop below stays inside the
    // buffer for any count, 0 included.
    std::vector<BYTE> packet(sizeof(TRACKLAYOUT) + sizeof(TRACKLAYOUTENTRY) * sectors);
    auto* layout = reinterpret_cast<TRACKLAYOUT*>(packet.data());
    layout->command = TRACK_CMD_CONSECUTIVE;
    layout->head = head;
    layout->cylinder = cylinder;
    // An index into trackTable, not a sector number: entry 0 holds sector 1, and with 18 sectors
    // entry 17 holds sector 18.
    layout->firstSector = 0;
    layout->sectorCount = sectors;
    for (USHORT i = 0; i < sectors; ++i) {
        layout->trackTable[i].sectorNumber = static_cast<USHORT>(i + 1);
        layout->trackTable[i].sectorSize = bytesPerSector;
    }
    return packet;
}

APIRET ReadTrack(HFILE drive, std::vector<BYTE>& packet, BYTE* data, ULONG bytes)
{
    // `bytes` has to agree with the packet: 18 sectors of 512 bytes make 9216.
    ULONG packetLength = static_cast<ULONG>(packet.size()), dataLength = bytes;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_READTRACK, packet.data(), packetLength, &packetLength, data,
                       bytes, &dataLength);
}

APIRET WriteTrack(HFILE drive, std::vector<BYTE>& packet, const BYTE* data, ULONG bytes)
{
    ULONG packetLength = static_cast<ULONG>(packet.size()), dataLength = bytes;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_WRITETRACK, packet.data(), packetLength, &packetLength,
                       const_cast<BYTE*>(data), bytes, &dataLength);
}

std::vector<BYTE> formatPacket(USHORT cylinder, USHORT head, USHORT sectors, BYTE sizeCode)
{
    std::vector<BYTE> packet(sizeof(TRACKFORMAT) + sizeof(TRACKFORMATENTRY) * sectors);
    auto* format = reinterpret_cast<TRACKFORMAT*>(packet.data());
    format->command = TRACK_CMD_CONSECUTIVE;
    format->head = head;
    format->cylinder = cylinder;
    format->sectorCount = sectors;
    // Cylinder and head are cut to a byte. Cylinder 79, head 1 and size code 2 give {79, 1, 1, 2}
    // as the first entry.
    for (USHORT i = 0; i < sectors; ++i)
        format->formatTable[i] = TRACKFORMATENTRY{static_cast<BYTE>(cylinder), static_cast<BYTE>(head),
                                                  static_cast<BYTE>(i + 1), sizeCode};
    return packet;
}

APIRET formatTrack(HFILE drive, std::vector<BYTE>& packet)
{
    ULONG packetLength = static_cast<ULONG>(packet.size()), dataLength = 1;
    BYTE data = 0;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_FORMATVERIFY, packet.data(), packetLength, &packetLength, &data,
                       16, &dataLength);
}

}  // namespace dos_testing
