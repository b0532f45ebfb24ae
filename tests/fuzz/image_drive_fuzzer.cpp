// A disk image on arbitrary bytes, read as the read worker reads it: the boot
// sector decides the geometry, and every track either comes back as the
// file's bytes at its place or, past the file's end, as a read error.
//
// Input: two bytes (little-endian) give the file's size in 512-byte sectors
// (at most a 2.88 MB disk's), a third adds 0 to 255 bytes; the rest is the
// file's content from its first byte (the boot sector) on.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/image_file_drive.h"

using namespace dos::drives;

namespace {

constexpr std::uint64_t kLargestDiskette = 2880 * 1024;

int imageFile = -1;
std::string imagePath;

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "image_drive_fuzzer: %s\n", what);
    std::abort();
}

ULONG TotalSectors(const BIOSPARAMETERBLOCK& bpb)
{
    return bpb.totalSectors ? bpb.totalSectors : bpb.largeTotalSectors;
}

void CheckBootSector(const std::vector<BYTE>& content, std::uint64_t fileBytes)
{
    const std::uint64_t largest = std::max(fileBytes, kLargestDiskette);
    const auto bpb = parameterBlockFromBootSector(content, largest);
    if (!bpb) {
        return;
    }
    const USHORT bps = bpb->bytesPerSector;
    if (bps < 128 || bps > 4096 || !std::has_single_bit(bps)) {
        Broken("a sector size no disk has");
    }
    const std::uint64_t tracks = std::uint64_t{bpb->cylinders} * bpb->heads;
    if (tracks == 0 || tracks * bpb->sectorsPerTrack != TotalSectors(*bpb)) {
        Broken("cylinders, heads and sectors per track do not make the sector count");
    }
    if (std::uint64_t{TotalSectors(*bpb)} * bps > largest) {
        Broken("a disk larger than the bound it was read with");
    }
}

// The whole disk, track by track in the workers' order, until the first failure.
void ReadWholeDisk(ImageFileDrive& drive, const BIOSPARAMETERBLOCK& bpb, const std::vector<BYTE>& file)
{
    const std::uint64_t trackBytes = std::uint64_t{bpb.sectorsPerTrack} * bpb.bytesPerSector;
    if (std::uint64_t{TotalSectors(bpb)} * bpb.bytesPerSector >
        std::max<std::uint64_t>(file.size(), kLargestDiskette)) {
        Broken("the drive reports a disk larger than the file and every diskette");
    }
    TrackRequest request;
    for (USHORT i = 0; i < bpb.sectorsPerTrack; ++i) {
        request.sectors.push_back(SectorId{static_cast<USHORT>(i + 1), bpb.bytesPerSector});
    }
    request.packetLength = 9 + 4 * ULONG{bpb.sectorsPerTrack};
    std::vector<BYTE> track(trackBytes);
    std::uint64_t offset = 0;
    for (USHORT c = 0; c < bpb.cylinders; ++c) {
        for (USHORT h = 0; h < bpb.heads; ++h, offset += trackBytes) {
            request.cylinder = c;
            request.head = h;
            const APIRET rc = drive.readTrack(request, track.data());
            const bool inFile = offset + trackBytes <= file.size();
            if (inFile && rc != NO_ERROR) {
                Broken("a track the file holds does not read");
            }
            if (!inFile) {
                if (rc == NO_ERROR) {
                    Broken("a track past the end of the file reads as if it were there");
                }
                return;
            }
            if (std::memcmp(track.data(), file.data() + offset, trackBytes) != 0) {
                Broken("a track reads other bytes than the file holds at its place");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    imageFile = memfd_create("a.img", 0);
    if (imageFile < 0) {
        Broken("cannot make a memory file");
    }
    imagePath = "/proc/self/fd/" + std::to_string(imageFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const unsigned sectors = (data[0] | (data[1] << 8)) % (kLargestDiskette / 512 + 1);
    const std::size_t fileBytes = std::size_t{sectors} * 512 + data[2];
    std::vector<BYTE> file(fileBytes, 0);
    std::copy_n(data + 3, std::min(size - 3, fileBytes), file.begin());
    if (ftruncate(imageFile, 0) != 0 || ftruncate(imageFile, static_cast<off_t>(fileBytes)) != 0 ||
        pwrite(imageFile, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
        Broken("cannot write the image");
    }
    const std::vector<BYTE> bootSector(file.begin(), file.begin() + std::min<std::size_t>(file.size(), 512));
    CheckBootSector(bootSector, fileBytes);

    ImageFileDrive drive(imagePath, ImageFileDrive::Access::WriteProtected);
    if (drive.open() != NO_ERROR) {
        Broken("a regular file does not open");
    }
    BIOSPARAMETERBLOCK bpb{};
    if (drive.queryParameters(bpb) == NO_ERROR) {
        ReadWholeDisk(drive, bpb, file);
    }
    drive.close();
    return 0;
}
