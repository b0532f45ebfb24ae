#include "duplicate/dialogs/copy_results.h"

#include <algorithm>
#include <span>
#include <vector>

#include "duplicate/workers/copy_job.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/result_codes.h"

namespace {

struct ResultGroup {
    std::vector<APIRET> codes;
    Reaction reaction;
};

struct StepResults {
    ULONG doneMessage;
    std::span<const ResultGroup> groups;
    Reaction otherwise;  // a code in no group
};

const ResultGroup kReadResults[] = {
    {{NO_ERROR}, Reaction::ReadDone},
    {{ERROR_ACCESS_DENIED, ERROR_DEVICE_IN_USE, ERROR_DRIVE_LOCKED}, Reaction::DriveBusy},
    {{ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT, ERROR_INVALID_DATA, ERROR_NOT_READY,
      ERROR_CRC, ERROR_NOT_DOS_DISK, ERROR_SECTOR_NOT_FOUND, ERROR_READ_FAULT},
     Reaction::ReadError},
    {{RESULT_SAME_DISK}, Reaction::SameDisk},
};

const ResultGroup kWriteResults[] = {
    {{NO_ERROR}, Reaction::WriteDone},
    {{ERROR_ACCESS_DENIED, ERROR_DEVICE_IN_USE, ERROR_DRIVE_LOCKED}, Reaction::DriveBusy},
    {{ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_DATA, ERROR_NOT_READY, ERROR_CRC},
     Reaction::WriteError},
    {{ERROR_BAD_FORMAT, ERROR_NOT_DOS_DISK, ERROR_SECTOR_NOT_FOUND, ERROR_WRITE_FAULT},
     Reaction::OfferFormat},
    {{ERROR_WRITE_PROTECT}, Reaction::WriteProtected},
    {{RESULT_SAME_DISK}, Reaction::SameDisk},
    {{ERROR_DISK_FULL}, Reaction::TargetFull},
};

const ResultGroup kFormatResults[] = {
    {{NO_ERROR}, Reaction::FormatDone},
    {{ERROR_DISK_FULL}, Reaction::TargetFull},
};

const StepResults kSteps[] = {
    {UM_READDONE, kReadResults, Reaction::Unexpected},
    {UM_WRITEDONE, kWriteResults, Reaction::Unexpected},
    {UM_FORMATDONE, kFormatResults, Reaction::FormatFailed},
};

}  // namespace

Reaction ReactionTo(ULONG doneMessage, APIRET result)
{
    for (const StepResults& step : kSteps) {
        if (step.doneMessage != doneMessage)
            continue;
        for (const ResultGroup& group : step.groups)
            if (std::ranges::find(group.codes, result) != group.codes.end())
                return group.reaction;
        return step.otherwise;
    }
    return Reaction::Unexpected;
}
