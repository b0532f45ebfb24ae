/*
 * Loads each drive's image once, on first use, and compares buffers against it, naming a mismatch
 * by track and byte.
 */
#include "tests/floppy_vm/guest/expected_media.h"

#include <fstream>
#include <iterator>

namespace floppy_vm {

namespace {

std::vector<BYTE> Load(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::vector<BYTE>& OriginalMedium(char drive)
{
    static const std::vector<BYTE> a = Load("/guest/a.img");
    static const std::vector<BYTE> b = Load("/guest/b.img");
    return drive == 'A' ? a : b;
}

std::string FirstDifference(const BYTE* actual, const std::vector<BYTE>& expected, std::size_t trackBytes)
{
    // Only expected.size() bytes are compared, so actual must hold at least that many. With
    // 9216-byte tracks, a difference at index 110892 is track 12, byte 300.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (actual[i] != expected[i])
            return "track " + std::to_string(i / trackBytes) + ", byte " + std::to_string(i % trackBytes) +
                   " of " + std::to_string(trackBytes);
    return "none";
}

}  // namespace floppy_vm
