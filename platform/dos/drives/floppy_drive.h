// A diskette drive on the Linux floppy driver (/dev/fd0 ...).
#pragma once

#include <optional>
#include <string>

#include "platform/dos/drives/block_device_drive.h"
#include "platform/dos/drives/floppy_geometry.h"

namespace dos::drives {

class FloppyDrive : public BlockDeviceDrive {
public:
    explicit FloppyDrive(std::string devicePath);

    // No disk in the drive: ERROR_NOT_READY; held or mounted: ERROR_DEVICE_IN_USE.
    APIRET open() override;
    void close() override;
    // FDGETPRM, after a read of the first sector when the driver has not yet
    // found the disk's format; a disk whose format it cannot find is
    // unformatted. Then the boot sector: a geometry it names that the drive
    // holds is set (FDSETPRM) and confirmed by reading the last sector of the
    // first and of the last track. A geometry the drive cannot hold
    // (ERROR_NOT_DOS_DISK) or that the disk does not bear out
    // (ERROR_SECTOR_NOT_FOUND) refuses the disk, with a line on standard error.
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    // FDSETPRM: the driver keeps the geometry until the disk is changed.
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    // FDFMTBEG before the first track of an open, FDFMTTRK for the track, then
    // the track read back; FDFMTEND when the drive is closed. The driver
    // numbers the sectors itself, so the ids must be 1 to n.
    APIRET formatTrack(const FormatRequest& request) override;
    // The driver's count of disk changes (FDPOLLDRVSTAT) against the count at
    // the end of the last open or the last question; a drive never asked
    // before has had its disk changed. A drive whose disk-change line the
    // driver is told not to trust (FD_BROKEN_DCL) cannot tell.
    MediumChange queryMediumChange() override;
    // A controller reset (FDRESET): the driver recalibrates the drive, its
    // heads back to cylinder 0, before the next request.
    APIRET recalibrate() override;
    std::string describe() const override;

private:
    APIRET driverGeometry(floppy_struct& floppy);
    APIRET readBootSector(USHORT bytesPerSector, std::vector<BYTE>& sector);
    APIRET adoptNamedGeometry(const BIOSPARAMETERBLOCK& named, const BIOSPARAMETERBLOCK& guessed);
    APIRET confirmGeometry(const Geometry& g);
    // An ioctl the driver allows only to a writer (FDSETPRM, FDCLRPRM,
    // FDRESET): a write-protected disk is open for reading only, so those go
    // through a descriptor opened for ioctls alone.
    int writerIoctl(unsigned long request, void* argument);
    std::optional<int> driverGeneration();
    bool changeLineBroken();

    FloppyDriveKind kind_ = FloppyDriveKind::ThreeHalfHD;
    bool formatting_ = false;
    std::optional<int> lastGeneration_;  // kept from one open to the next
};

}  // namespace dos::drives
