#include "platform/dos/drives/gathered_image.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/dos/drives/file_io.h"

namespace dos::drives {

namespace {

// The room of the last gathering that ended, whichever drive's, kept for the
// next one: one image's worth for the whole process, faulted in once.
struct Spare {
    std::mutex mutex;
    std::vector<BYTE> bytes;
};

Spare& spare()
{
    static Spare* kept = new Spare;  // used by workers still running at exit
    return *kept;
}

}  // namespace

// The bytes are left as the last gathering left them: none is decided, so
// each is written, read from the old file or zeroed before it is used.
void GatheredImage::begin(std::uint64_t size)
{
    active_ = true;
    decided_.clear();
    {
        Spare& kept = spare();
        std::lock_guard lock(kept.mutex);
        if (kept.bytes.capacity() > bytes_.capacity())
            kept.bytes.swap(bytes_);
    }
    bytes_.resize(static_cast<std::size_t>(size));
}

void GatheredImage::end()
{
    active_ = false;
    decided_.clear();
    Spare& kept = spare();
    std::lock_guard lock(kept.mutex);
    if (bytes_.capacity() > kept.bytes.capacity())
        kept.bytes.swap(bytes_);
    bytes_ = std::vector<BYTE>();
}

void GatheredImage::resize(std::uint64_t size)
{
    const std::uint64_t old = bytes_.size();
    bytes_.resize(static_cast<std::size_t>(size), BYTE{0});
    if (size > old) {
        decide(old, size);  // the zeros a grown file reads
        return;
    }
    // What lay past the new end is gone, as from a truncated file.
    std::erase_if(decided_, [size](const auto& range) { return range.first >= size; });
    if (!decided_.empty())
        decided_.back().second = std::min(decided_.back().second, size);
}

void GatheredImage::write(std::uint64_t at, const BYTE* data, std::size_t length)
{
    if (at + length > bytes_.size())
        resize(at + length);
    std::memcpy(bytes_.data() + at, data, length);
    decide(at, at + length);
}

ssize_t GatheredImage::read(int from, std::uint64_t at, BYTE* out, std::size_t length)
{
    if (at >= bytes_.size())
        return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes_.size() - at));
    if (!decided(at, at + n) && !fillFrom(from))
        return -1;
    std::memcpy(out, bytes_.data() + at, n);
    return static_cast<ssize_t>(n);
}

bool GatheredImage::fillFrom(int from)
{
    std::uint64_t at = 0;
    for (std::size_t i = 0; at < bytes_.size(); ++i) {
        const std::uint64_t to = i < decided_.size() ? decided_[i].first : bytes_.size();
        while (at < to) {
            const ssize_t n = readAt(from, bytes_.data() + at, static_cast<std::size_t>(to - at), at);
            if (n < 0)
                return false;
            if (n == 0) {
                // Past the old file's end: zeros, as the copy of a shorter file leaves.
                std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(to), BYTE{0});
                break;
            }
            at += static_cast<std::uint64_t>(n);
        }
        if (i >= decided_.size())
            break;
        at = decided_[i].second;
    }
    decided_.assign(1, {0, bytes_.size()});
    return true;
}

// Kept sorted and apart: ranges that meet or overlap become one.
void GatheredImage::decide(std::uint64_t from, std::uint64_t to)
{
    if (from >= to)
        return;
    auto it = std::lower_bound(decided_.begin(), decided_.end(), std::make_pair(from, from));
    if (it != decided_.begin() && std::prev(it)->second >= from)
        --it;
    auto last = it;
    while (last != decided_.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    it = decided_.erase(it, last);
    decided_.insert(it, {from, to});
}

bool GatheredImage::decided(std::uint64_t from, std::uint64_t to) const
{
    auto it = std::upper_bound(decided_.begin(), decided_.end(), std::make_pair(from, UINT64_MAX));
    if (it == decided_.begin())
        return false;
    --it;
    return it->first <= from && to <= it->second;
}

}  // namespace dos::drives
