/*
 * Asks the host over the second serial port to change a drive's disk, and waits for the answer. A
 * request is one line, such as "swap B b2"; any reply but "swapped" counts as failure.
 */
#include "tests/floppy_vm/guest/medium_swap.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace floppy_vm {

namespace {

constexpr const char* HostPort = "/dev/ttyS1";
constexpr int AnswerTimeoutMs = 20000;

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The timeout runs anew for each byte, not for the line. On silence, error or end of input,
// whatever has arrived is returned.
std::string ReadLine(int fd)
{
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, AnswerTimeoutMs) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

}  // namespace

bool SwapMedium(char drive, const std::string& image)
{
    const int fd = open(HostPort, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios raw{};
    tcgetattr(fd, &raw);
    // In raw mode the terminal layer neither echoes the host's answer back nor translates line
    // ends.
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    const bool answered =
        WriteAll(fd, std::string("swap ") + drive + " " + image + "\n") && ReadLine(fd) == "swapped";
    close(fd);
    return answered;
}

}  // namespace floppy_vm
