// Linux's errors as the platform's result codes, request by request.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/result_codes.h"

using namespace dos::drives;

TEST(LinuxErrors, EachErrorMeansWhatItMeansToTheRequestThatGotIt)
{
    struct Row {
        int error;
        DiskOperation operation;
        APIRET result;
    };
    const Row rows[] = {
        {ENXIO, DiskOperation::Open, ERROR_NOT_READY},            // floppy: no disk
        {ENOMEDIUM, DiskOperation::Open, ERROR_NOT_READY},        // USB: no disk
        {ENOENT, DiskOperation::Open, ERROR_NOT_READY},           // image: no file
        {EBUSY, DiskOperation::Open, ERROR_DEVICE_IN_USE},        // another exclusive opener
        {EWOULDBLOCK, DiskOperation::Open, ERROR_DEVICE_IN_USE},  // image locked by another process
        {EACCES, DiskOperation::Open, ERROR_ACCESS_DENIED},
        {EPERM, DiskOperation::Format, ERROR_ACCESS_DENIED},
        {EROFS, DiskOperation::Write, ERROR_WRITE_PROTECT},
        {EROFS, DiskOperation::Format, ERROR_WRITE_PROTECT},
        {EIO, DiskOperation::Read, ERROR_READ_FAULT},
        {EIO, DiskOperation::Write, ERROR_WRITE_FAULT},
        {EIO, DiskOperation::Format, ERROR_WRITE_FAULT},
        {ENODATA, DiskOperation::Read, ERROR_CRC},
        {EILSEQ, DiskOperation::Read, ERROR_CRC},
        {ENODEV, DiskOperation::QueryParameters, ERROR_SECTOR_NOT_FOUND},  // no format found
        {ENODEV, DiskOperation::Open, ERROR_NOT_READY},
        {ENOSPC, DiskOperation::Write, ERROR_DISK_FULL},  // a full target: no format can help
        {ENOSPC, DiskOperation::Format, ERROR_DISK_FULL},
        {EDQUOT, DiskOperation::Write, ERROR_DISK_FULL},
        {EDQUOT, DiskOperation::Format, ERROR_DISK_FULL},
        {EINVAL, DiskOperation::SetParameters, ERROR_INVALID_PARAMETER},
        {ENOTTY, DiskOperation::QueryParameters, ERROR_NOT_SUPPORTED},
        {EHOSTDOWN, DiskOperation::Read, ERROR_READ_FAULT},  // anything else: by the request
        {EHOSTDOWN, DiskOperation::Write, ERROR_WRITE_FAULT},
        {EHOSTDOWN, DiskOperation::Open, ERROR_NOT_READY},
    };
    for (const Row& row : rows)
        EXPECT_EQ(resultFromErrno(row.error, row.operation), row.result)
            << "errno " << row.error << ", operation " << static_cast<int>(row.operation);
}
