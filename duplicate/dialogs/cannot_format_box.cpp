/*
 * Builds one warning from the job's target drive and the original's parameter block and shows it
 * in a box, leaving the job unchanged.
 */
#include "duplicate/dialogs/cannot_format_box.h"

#include <string>

#include "platform/pm/pm.h"

namespace {

constexpr PCSZ kCaption = "ARRGH!";

// "1680K (80x2x21)"
std::string SizeOf(const BIOSPARAMETERBLOCK& bpb)
{
    // A totalSectors of 0 means the count is in largeTotalSectors.
    const ULONG sectors = bpb.totalSectors != 0 ? bpb.totalSectors : bpb.largeTotalSectors;
    // Dividing last rounds only the end result: 3360 sectors of 512 bytes give 1680.
    const unsigned long kilobytes = static_cast<unsigned long>(sectors) * bpb.bytesPerSector / 1024;
    return std::to_string(kilobytes) + "K (" + std::to_string(bpb.cylinders) + "x" +
           std::to_string(bpb.heads) + "x" + std::to_string(bpb.sectorsPerTrack) + ")";
}

}  // namespace

void TellTargetCannotFormat(HWND owner, const CopyJob& job)
{
    // Without an entry no drive is looked up and the text shows '?'.
    const char target = job.entry ? TargetDriveOf(job) : '?';
    const std::string text = std::string("The disk in drive ") + target +
                             ": be of another size than the original, " + SizeOf(job.bpb) +
                             ", and that drive cannot format it.  Put a disk of the original's " +
                             "size in drive " + target + ": and press \"Write\".";
    WinMessageBox(HWND_DESKTOP, owner, text.c_str(), kCaption, 0, MB_OK | MB_ICONEXCLAMATION);
}
