// Whole-file reads with a size limit that only ever read a regular file and
// never wait: what the profile, the help library and the drive configuration
// are read with.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace base {

// Why a whole-file read gave nothing.
enum class FileReadProblem {
    None,
    Missing,     // nothing at path
    NotRegular,  // a folder, a pipe, a device, a socket (or a link, when links are refused)
    TooLarge,    // over the limit
    Unreadable,  // there, but it cannot be opened or read (the error is in errno)
};

enum class Links {
    Refuse,
    Follow
};

// The whole content of the regular file at path; nullopt when there is none,
// it cannot be opened or read, or is larger than maxBytes (a file that big is
// not ours). Anything but a regular file is never read: a pipe or a device is
// not even opened for long, and never waited on, so no read can block for
// good. `problem`, when given, says why nothing came.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         FileReadProblem* problem = nullptr, Links links = Links::Refuse);

// "is not a regular file" and the like, for a line on standard error.
std::string describeReadProblem(FileReadProblem problem, int error);

}  // namespace base
