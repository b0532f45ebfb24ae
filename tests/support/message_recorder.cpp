#include "tests/support/message_recorder.h"

#include <algorithm>

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const RecordedMessage& m)
{
    return out << "{hwnd " << m.hwnd << ", msg 0x" << std::hex << m.msg << std::dec << ", mp1 "
               << m.mp1 << ", mp2 " << m.mp2 << "}";
}

void MessageRecorder::registerClass(HAB hab)
{
    WinRegisterClass(hab, kClassName, &MessageRecorder::proc, 0, 0);
}

HWND MessageRecorder::create(USHORT id, HWND parent, HWND owner)
{
    HWND hwnd = WinCreateWindow(parent, kClassName, "", 0, 0, 0, 0, 0, owner, HWND_TOP, id,
                                nullptr, nullptr);
    WinSetWindowPtr(hwnd, QWL_USER, this);
    return hwnd;
}

MRESULT MessageRecorder::proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (auto* self = static_cast<MessageRecorder*>(WinQueryWindowPtr(hwnd, QWL_USER)))
        self->record({hwnd, msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void MessageRecorder::record(const RecordedMessage& m)
{
    std::lock_guard lock(mutex_);
    if (filter_.empty() || std::find(filter_.begin(), filter_.end(), m.msg) != filter_.end())
        recorded_.push_back(m);
}

std::vector<RecordedMessage> MessageRecorder::messages() const
{
    std::lock_guard lock(mutex_);
    return recorded_;
}

void MessageRecorder::clear()
{
    std::lock_guard lock(mutex_);
    recorded_.clear();
}

}  // namespace testing_support
