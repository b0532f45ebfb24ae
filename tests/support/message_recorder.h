// A window class that records every message it receives, for comparing with
// a table of the expected sequence.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pm/win.h"

namespace testing_support {

struct RecordedMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const RecordedMessage&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RecordedMessage& m);

class MessageRecorder {
public:
    static constexpr PCSZ kClassName = "TestRecorder";
    // Registers the class (once per process; procedures record into the
    // recorder named by the window's QWL_USER word).
    static void registerClass(HAB hab);

    // A recording window: parent HWND_OBJECT unless given.
    HWND create(USHORT id = 1, HWND parent = HWND_OBJECT, HWND owner = 0);

    // Only these messages are recorded (all when empty).
    void only(std::vector<ULONG> messages) { filter_ = std::move(messages); }
    std::vector<RecordedMessage> messages() const;
    void clear();

private:
    static MRESULT proc(HWND, ULONG, MPARAM, MPARAM);
    void record(const RecordedMessage& m);
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> recorded_;
    std::vector<ULONG> filter_;
};

}  // namespace testing_support
