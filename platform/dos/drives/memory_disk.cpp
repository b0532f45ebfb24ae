/*
 * Keeps a medium's image in memory and serves track reads, writes and formats from it. A transfer
 * is first turned into byte runs by the current geometry, then all its runs are checked against
 * the image, and only then is anything copied, so a refused request moves no data. The image and
 * the run list are members that even a read may change, so callers on several threads must take
 * turns.
 */
#include "platform/dos/drives/memory_disk.h"

#include <algorithm>
#include <cstring>

namespace dos::drives {

MemoryDisk::MemoryDisk(const BIOSPARAMETERBLOCK& bpb) : bpb_(bpb), geometry_(geometryOf(bpb))
{
}

void MemoryDisk::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    bpb_ = bpb;
    geometry_ = geometryOf(bpb);
    // An image not yet made stays unmade and gets the new size on first use. One that exists keeps
    // its leading bytes; only bytes added by growth get the fill value.
    if (!bytes_.empty()) {
        bytes_.resize(geometry_.capacity(), FormatFillByte);
    }
}

std::vector<BYTE>& MemoryDisk::made() const
{
    if (bytes_.empty()) {
        bytes_.assign(geometry_.capacity(), FormatFillByte);
    }
    return bytes_;
}

namespace {

bool runsInside(const std::vector<ByteRun>& runs, std::size_t size)
{
    // True for an empty list too, so a request planned to no runs succeeds without copying.
    return std::all_of(runs.begin(), runs.end(),
                       [&](const ByteRun& r) { return r.mediumOffset + r.length <= size; });
}

}  // namespace

APIRET MemoryDisk::readTrack(const TrackRequest& request, BYTE* data) const
{
    if (APIRET rc = planTrackTransfer(geometry_, request, runs_))
        return rc;
    const std::vector<BYTE>& bytes = made();
    if (!runsInside(runs_, bytes.size()))
        return ERROR_SECTOR_NOT_FOUND;
    for (const ByteRun& r : runs_)
        std::memcpy(data + r.bufferOffset, bytes.data() + r.mediumOffset, r.length);
    return NO_ERROR;
}

APIRET MemoryDisk::writeTrack(const TrackRequest& request, const BYTE* data)
{
    if (APIRET rc = planTrackTransfer(geometry_, request, runs_))
        return rc;
    std::vector<BYTE>& bytes = made();
    if (!runsInside(runs_, bytes.size()))
        return ERROR_SECTOR_NOT_FOUND;
    for (const ByteRun& r : runs_)
        std::memcpy(bytes.data() + r.mediumOffset, data + r.bufferOffset, r.length);
    return NO_ERROR;
}

APIRET MemoryDisk::formatTrack(const FormatRequest& request)
{
    if (APIRET rc = checkFormatRequest(geometry_, request))
        return rc;
    const std::uint64_t offset = geometry_.trackOffset(request.cylinder, request.head);
    std::vector<BYTE>& bytes = made();
    // Tested before the fill, as fill_n checks no bounds itself.
    if (offset + geometry_.trackBytes() > bytes.size())
        return ERROR_SECTOR_NOT_FOUND;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), geometry_.trackBytes(), FormatFillByte);
    return NO_ERROR;
}

}  // namespace dos::drives
