// What the drive back end asks of the kernel: the guest is linked with
// --wrap for ioctl, pread and pwrite, and while a log is recording every such
// call is noted before it is passed on. This is how the tests see the
// requests that qemu's controller answers without a trace (formatting).
#pragma once

#include <linux/fd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace floppy_vm {

struct DeviceCall {
    enum class Kind {
        Ioctl,
        Read,
        Write
    };
    Kind kind;
    int fd;
    unsigned long request = 0;    // Ioctl: the request number
    std::uint64_t offset = 0;     // Read, Write
    std::size_t length = 0;       // Read, Write
    format_descr track = {};      // FDFMTTRK: the track asked for
    floppy_struct geometry = {};  // FDSETPRM: the geometry set
};

// Records from construction to destruction; one at a time.
class DeviceCallLog {
public:
    DeviceCallLog();
    ~DeviceCallLog();
    DeviceCallLog(const DeviceCallLog&) = delete;
    DeviceCallLog& operator=(const DeviceCallLog&) = delete;

    std::vector<DeviceCall> calls() const;
    std::vector<DeviceCall> calls(DeviceCall::Kind kind) const;
};

}  // namespace floppy_vm
