// Whole reads and writes at an offset, retried when a signal interrupts them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace dos::drives {

// Bytes moved (fewer than asked only at the end of a file), or -1 with errno.
ssize_t readAt(int fd, void* buffer, std::size_t length, std::uint64_t offset);
ssize_t writeAt(int fd, const void* buffer, std::size_t length, std::uint64_t offset);

}  // namespace dos::drives
