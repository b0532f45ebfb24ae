/*
 * Link-time wrappers put each ioctl, pread and pwrite variant through Note, which copies a
 * DeviceCall into one process-wide vector, and then hand the call to the real function. A
 * DeviceCallLog holds no data itself: its constructor clears that vector and turns recording on,
 * and its destructor turns it off and clears it again. One mutex guards both the flag and the
 * vector, since the calls under test may come from a worker's thread.
 */
#include "tests/floppy_vm/guest/device_call_log.h"

#include <sys/types.h>

#include <cstdarg>
#include <mutex>

extern "C" {
// With --wrap the linker sends references to ioctl to __wrap_ioctl and binds __real_ioctl to the
// library's own function; the other four pairs work alike.
int __real_ioctl(int fd, unsigned long request, ...);
ssize_t __real_pread(int fd, void* buffer, std::size_t length, off_t offset);
ssize_t __real_pwrite(int fd, const void* buffer, std::size_t length, off_t offset);
ssize_t __real_pread64(int fd, void* buffer, std::size_t length, off_t offset);
ssize_t __real_pwrite64(int fd, const void* buffer, std::size_t length, off_t offset);
}

namespace floppy_vm {

namespace {

std::mutex logMutex;
bool recording = false;
std::vector<DeviceCall> recorded;

void Note(const DeviceCall& call)
{
    std::lock_guard lock(logMutex);
    if (recording)
        recorded.push_back(call);
}

DeviceCall IoctlCall(int fd, unsigned long request, void* argument)
{
    DeviceCall call{DeviceCall::Kind::Ioctl, fd, request};
    // The structure is copied because the pointer belongs to the caller and may not outlive the
    // request. With a null argument the track stays all zero.
    if (request == FDFMTTRK && argument)
        call.track = *static_cast<const format_descr*>(argument);
    if (request == FDSETPRM && argument)
        call.geometry = *static_cast<const floppy_struct*>(argument);
    return call;
}

DeviceCall TransferCall(DeviceCall::Kind kind, int fd, std::size_t length, off_t offset)
{
    DeviceCall call{kind, fd};
    call.offset = static_cast<std::uint64_t>(offset);
    // This is the length asked for, not the count transferred, as the call has not run yet.
    call.length = length;
    return call;
}

}  // namespace

DeviceCallLog::DeviceCallLog()
{
    std::lock_guard lock(logMutex);
    recorded.clear();
    recording = true;
}

DeviceCallLog::~DeviceCallLog()
{
    std::lock_guard lock(logMutex);
    recording = false;
    recorded.clear();
}

std::vector<DeviceCall> DeviceCallLog::calls() const
{
    std::lock_guard lock(logMutex);
    return recorded;
}

std::vector<DeviceCall> DeviceCallLog::calls(DeviceCall::Kind kind) const
{
    std::vector<DeviceCall> result;
    // calls() takes and releases the mutex itself. Locking it here as well would deadlock, because
    // std::mutex is not recursive.
    for (const DeviceCall& c : calls())
        if (c.kind == kind)
            result.push_back(c);
    return result;
}

}  // namespace floppy_vm

// Every ioctl of the linked program passes here; the third argument, when
// there is one, is a pointer or an integer of pointer size.
extern "C" int __wrap_ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    // Noting comes first, so failed requests are logged too and the real call's errno reaches the
    // caller unchanged.
    floppy_vm::Note(floppy_vm::IoctlCall(fd, request, argument));
    return __real_ioctl(fd, request, argument);
}

extern "C" ssize_t __wrap_pread(int fd, void* buffer, std::size_t length, off_t offset)
{
    floppy_vm::Note(floppy_vm::TransferCall(floppy_vm::DeviceCall::Kind::Read, fd, length, offset));
    return __real_pread(fd, buffer, length, offset);
}

extern "C" ssize_t __wrap_pwrite(int fd, const void* buffer, std::size_t length, off_t offset)
{
    floppy_vm::Note(floppy_vm::TransferCall(floppy_vm::DeviceCall::Kind::Write, fd, length, offset));
    return __real_pwrite(fd, buffer, length, offset);
}

extern "C" ssize_t __wrap_pread64(int fd, void* buffer, std::size_t length, off_t offset)
{
    floppy_vm::Note(floppy_vm::TransferCall(floppy_vm::DeviceCall::Kind::Read, fd, length, offset));
    return __real_pread64(fd, buffer, length, offset);
}

extern "C" ssize_t __wrap_pwrite64(int fd, const void* buffer, std::size_t length, off_t offset)
{
    floppy_vm::Note(floppy_vm::TransferCall(floppy_vm::DeviceCall::Kind::Write, fd, length, offset));
    return __real_pwrite64(fd, buffer, length, offset);
}
