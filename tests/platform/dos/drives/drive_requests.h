// Requests on a drive as the disk workers make them: open with the direct
// access mode, the parameter block, whole tracks through layout packets.
#pragma once

#include <vector>

#include "platform/dos/dos.h"

namespace dos_testing {

constexpr ULONG DirectAccessMode = OPEN_FLAGS_DASD | OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR |
                                   OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READWRITE;

APIRET OpenDrive(PCSZ name, HFILE& handle);
APIRET Control(HFILE drive, ULONG function);  // lock or unlock, one-byte packets
APIRET getParameters(HFILE drive, BIOSPARAMETERBLOCK& bpb);
APIRET SetParameters(HFILE drive, const BIOSPARAMETERBLOCK& bpb);

// A layout packet for sectors 1 to n of `bytesPerSector` bytes.
std::vector<BYTE> layoutPacket(USHORT cylinder, USHORT head, USHORT sectors, USHORT bytesPerSector);
APIRET ReadTrack(HFILE drive, std::vector<BYTE>& packet, BYTE* data, ULONG bytes);
APIRET WriteTrack(HFILE drive, std::vector<BYTE>& packet, const BYTE* data, ULONG bytes);
// A format packet for sectors 1 to n with the size code.
std::vector<BYTE> formatPacket(USHORT cylinder, USHORT head, USHORT sectors, BYTE sizeCode);
APIRET formatTrack(HFILE drive, std::vector<BYTE>& packet);

}  // namespace dos_testing
