#include "platform/dos/drives/linux_errors.h"

#include <cerrno>

#include "platform/dos/result_codes.h"

namespace dos::drives {

namespace {

struct ErrorRow {
    int error;  // 0: the row for every error not listed
    // by DiskOperation: Open, Lock, QueryParameters, SetParameters, Read, Write, Format
    APIRET result[7];
};

constexpr APIRET NR = ERROR_NOT_READY;
constexpr APIRET IU = ERROR_DEVICE_IN_USE;
constexpr APIRET AD = ERROR_ACCESS_DENIED;
constexpr APIRET WP = ERROR_WRITE_PROTECT;
constexpr APIRET RF = ERROR_READ_FAULT;
constexpr APIRET WF = ERROR_WRITE_FAULT;
constexpr APIRET SN = ERROR_SECTOR_NOT_FOUND;
constexpr APIRET CR = ERROR_CRC;
constexpr APIRET IP = ERROR_INVALID_PARAMETER;
constexpr APIRET NS = ERROR_NOT_SUPPORTED;
constexpr APIRET GF = ERROR_GEN_FAILURE;
constexpr APIRET NM = ERROR_NOT_ENOUGH_MEMORY;
constexpr APIRET DF = ERROR_DISK_FULL;

constexpr ErrorRow Rows[] = {
    //                  Open Lock Query Set Read Write Format
    {ENOENT,          {NR,  NR,  NR,   NR,  NR,  NR,   NR}},  // no such device node or image
    {ENXIO,           {NR,  NR,  NR,   NR,  NR,  NR,   NR}},  // floppy: no disk in the drive
    {ENOMEDIUM,       {NR,  NR,  NR,   NR,  NR,  NR,   NR}},  // removable drive without medium
    {ETIMEDOUT,       {NR,  NR,  NR,   NR,  NR,  NR,   NR}},  // the drive does not answer
    {ENODEV,          {NR,  NR,  SN,   NR,  NR,  NR,   NR}},  // query: no geometry, unformatted
    {ENOTDIR,         {NR,  NR,  NR,   NR,  NR,  NR,   NR}},  // the configured path is wrong
    {EISDIR,          {NR,  NR,  NR,   NR,  NR,  NR,   NR}},
    {EBUSY,           {IU,  IU,  IU,   IU,  IU,  IU,   IU}},  // held by another opener
    {EWOULDBLOCK,     {IU,  IU,  IU,   IU,  IU,  IU,   IU}},  // an image locked by another process
    {EACCES,          {AD,  AD,  AD,   AD,  AD,  AD,   AD}},
    {EPERM,           {AD,  AD,  AD,   AD,  AD,  AD,   AD}},
    {EROFS,           {WP,  WP,  WP,   WP,  WP,  WP,   WP}},  // write-protected medium
    {EIO,             {NR,  GF,  RF,   GF,  RF,  WF,   WF}},  // media errors
    {ENODATA,         {NR,  GF,  CR,   GF,  CR,  WF,   WF}},  // a bad sector
    {EILSEQ,          {NR,  GF,  CR,   GF,  CR,  WF,   WF}},  // a checksum error
    {EBADMSG,         {NR,  GF,  CR,   GF,  CR,  WF,   WF}},
    {ENOSPC,          {GF,  GF,  GF,   DF,  GF,  DF,   DF}},  // an image's file system is full: no format helps
    {EFBIG,           {GF,  GF,  GF,   WF,  GF,  WF,   WF}},
    {EDQUOT,          {GF,  GF,  GF,   DF,  GF,  DF,   DF}},  // the user's quota there is used up
    {EINVAL,          {IP,  IP,  IP,   IP,  IP,  IP,   IP}},  // the driver refused the request
    {ENOTTY,          {NS,  NS,  NS,   NS,  NS,  NS,   NS}},  // not that kind of device
    {EOPNOTSUPP,      {NS,  NS,  NS,   NS,  NS,  NS,   NS}},
    {ENOMEM,          {NM,  NM,  NM,   NM,  NM,  NM,   NM}},
    {0,               {NR,  GF,  RF,   GF,  RF,  WF,   WF}},
};

}  // namespace

APIRET resultFromErrno(int error, DiskOperation operation)
{
    const auto column = static_cast<std::size_t>(operation);
    for (const ErrorRow& row : Rows)
        if (row.error == error || row.error == 0)
            return row.result[column];
    return ERROR_GEN_FAILURE;
}

}  // namespace dos::drives
