/*
 * Reads a regular file into a string up to a size limit, or returns nothing and names the reason
 * through an optional out parameter. The path is checked first, then opened, then checked again
 * through the descriptor, and only then read in chunks. describeReadProblem turns the reason into
 * words that follow a file's name.
 */
#include "platform/base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace base {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) { }
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         FileReadProblem* problem, Links links)
{
    FileReadProblem ignored;
    FileReadProblem& why = problem ? *problem : ignored;
    why = FileReadProblem::None;
    // Looked at before the open, so that a pipe or a device is never opened;
    // and again on the open descriptor, in case the name changed in between.
    struct stat info { };
    // lstat describes the link itself, so without Links::Follow a symbolic link ends as NotRegular
    // just below.
    const int looked = links == Links::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (looked != 0) {
        why = errno == ENOENT || errno == ENOTDIR ? FileReadProblem::Missing : FileReadProblem::Unreadable;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = FileReadProblem::NotRegular;
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place since the first
    // look. O_NOFOLLOW makes the open fail with ELOOP if a link has.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Follow ? 0 : O_NOFOLLOW);
    Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        why = errno == ENOENT  ? FileReadProblem::Missing
              : errno == ELOOP ? FileReadProblem::NotRegular
                               : FileReadProblem::Unreadable;
        return std::nullopt;
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = FileReadProblem::NotRegular;
        return std::nullopt;
    }
    std::string content;
    std::vector<char> chunk(16384);
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        if (got < 0) {
            // A signal arrived before any data was read; nothing is lost, so the read is repeated.
            if (errno == EINTR) {
                continue;
            }
            why = FileReadProblem::Unreadable;
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        // Tested before appending, so content never grows past maxBytes, while a file of exactly
        // that size is accepted. With a limit of 20000, a first chunk of 16384 fits and a second
        // full one would make 32768, which is TooLarge.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            why = FileReadProblem::TooLarge;
            return std::nullopt;
        }
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

// error is an errno value and matters for Unreadable alone.
std::string describeReadProblem(FileReadProblem problem, int error)
{
    switch (problem) {
    case FileReadProblem::None:
        return "was read";
    case FileReadProblem::Missing:
        return "does not exist";
    case FileReadProblem::NotRegular:
        return "is not a regular file";
    case FileReadProblem::TooLarge:
        return "is too large";
    case FileReadProblem::Unreadable:
        return std::string("cannot be read: ") + std::strerror(error);
    }
    return "cannot be read";
}

}  // namespace base
