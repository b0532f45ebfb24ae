/*
 * Words one list of bad sectors for three places: standard error gets every sector, while the
 * balloon and the box get a capped list. The functions only read the job, so its badSectors must
 * still be those of the read being reported.
 */
#include "duplicate/dialogs/bad_sectors.h"

#include <cstdio>

#include "catalog/software_entry.h"
#include "duplicate/dialogs/copy_log.h"
#include "platform/base/cp437.h"
#include "platform/pm/pm.h"

namespace {

constexpr PCSZ kRescuedCaption = "Shivver me timbers!";
// Must stay above 0, which BadSectorList takes as no limit; with 15 bad sectors the box names 12
// and ends with "and 3 more".
constexpr std::size_t kSectorsInBox = 12;     // the rest are in the log
constexpr std::size_t kSectorsInBalloon = 4;  // it is small

std::string Count(const CopyJob& job)
{
    const std::size_t n = job.badSectors.size();
    return std::to_string(n) + (n == 1 ? " sector" : " sectors");
}

}  // namespace

void ReportBadSectors(const CopyJob& job, SHORT disk)
{
    // Needs job.entry to be set; the converted name and the list are temporaries that live until
    // fprintf returns.
    std::fprintf(stderr,
                 "brinekeg: %c: disk %d of %ld of %s: %zu bad sector%s (cylinder/head/sector) %s; %s\n",
                 SourceDriveOf(job), disk, static_cast<long>(job.entry->diskCount),
                 platform::cp437ToUtf8(job.entry->name.c_str()).c_str(), job.badSectors.size(),
                 job.badSectors.size() == 1 ? "" : "s", BadSectorList(job.badSectors).c_str(),
                 job.rescued ? "rescued: every copy carries a marker in their place" : "the read failed");
}

std::string ReadErrorWithBadSectors(const CopyJob& job, const char* readErrorText)
{
    return std::string(readErrorText) +
           "  Bad (cyl/head/sec): " + BadSectorList(job.badSectors, kSectorsInBalloon);
}

void ShowRescuedRead(HWND dialog, const CopyJob& job)
{
    const std::string text = "Arrgh!  " + Count(job) +
                             " of this disk could not be read.  Every copy carries a marker in their place "
                             "(cylinder/head/sector): " +
                             BadSectorList(job.badSectors, kSectorsInBox) + ".";
    WinMessageBox(HWND_DESKTOP, dialog, text.c_str(), kRescuedCaption, 0, MB_OK | MB_ICONEXCLAMATION);
}
