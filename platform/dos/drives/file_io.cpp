/*
 * Repeats pread or pwrite until the whole length has moved, as either may move less than asked.
 * Both leave the descriptor's own file position alone.
 */
#include "platform/dos/drives/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace dos::drives {

ssize_t readAt(int fd, void* buffer, std::size_t length, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        ssize_t n =
            pread(fd, static_cast<char*>(buffer) + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // The bytes moved before the error are not reported.
        if (n < 0)
            return -1;
        // End of file: the shorter count is returned and is not an error.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

ssize_t writeAt(int fd, const void* buffer, std::size_t length, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, length - done,
                           static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace dos::drives
