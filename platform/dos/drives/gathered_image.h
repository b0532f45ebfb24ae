// The bytes of an image's new file while a write gathers them in memory, to
// go to the file in one write at its finish: one write of the whole image
// costs the file system far less than a copy of the old file followed by a
// write per track. What the tracks have not decided comes from the old file
// when it is needed, as a copy of it would have given.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/types.h"

namespace dos::drives {

class GatheredImage {
public:
    // Gathering a new file of `size` bytes, all of them still the old file's.
    // The room is the one the last gathering to end left, whichever image's,
    // so that a copy neither faults nor zeroes it in afresh.
    void begin(std::uint64_t size);
    void end();
    bool active() const { return active_; }

    // Cut to `size` or grown to it with zeros, as ftruncate would.
    void resize(std::uint64_t size);
    // As a write to a file: past the end, the file grows (zeros between).
    void write(std::uint64_t at, const BYTE* data, std::size_t length);
    // As a read from a file: what lies at `at`, short past the end; -1 with
    // errno set when the old file, `from`, could not be read for it.
    ssize_t read(int from, std::uint64_t at, BYTE* out, std::size_t length);
    // Every byte the tracks have not decided read from the old file; false
    // with errno set when it cannot be.
    bool fillFrom(int from);

    const std::vector<BYTE>& bytes() const { return bytes_; }

private:
    void decide(std::uint64_t from, std::uint64_t to);
    bool decided(std::uint64_t from, std::uint64_t to) const;

    bool active_ = false;
    std::vector<BYTE> bytes_;  // taken from the spare an ended gathering leaves, and left to it
    std::vector<std::pair<std::uint64_t, std::uint64_t>> decided_;  // [from, to), sorted, apart
};

}  // namespace dos::drives
