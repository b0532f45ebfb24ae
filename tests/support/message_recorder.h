// A window class that records every message it receives, and how it came
// (sent or posted), for comparing with a table of the expected sequence.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"

namespace pm {
// So that a test prints "posted" rather than the enum's bytes.
inline void PrintTo(Delivery delivery, std::ostream* out)
{
    *out << (delivery == Delivery::Posted ? "posted" : "sent");
}
}  // namespace pm

namespace testing_support {

using pm::Delivery;

struct RecordedMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const RecordedMessage&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RecordedMessage& m);

// One message as it arrived.
struct DeliveredMessage {
    RecordedMessage message;
    Delivery delivery;
};

// Which parameters a row of an expected sequence compares.
enum Compared : unsigned {
    CompareNeither = 0,
    CompareMp1 = 1,
    CompareMp2 = 2,
    CompareBoth = CompareMp1 | CompareMp2,
};

// One row of an expected sequence.
struct ExpectedMessage {
    HWND hwnd;
    ULONG msg;
    Delivery delivery;
    MPARAM mp1 = 0;
    MPARAM mp2 = 0;
    unsigned compared = CompareBoth;
};

// Success when the recorded messages are the expected ones, row for row;
// otherwise a failure that prints both sequences and the first row that
// differs.
::testing::AssertionResult sequenceIs(const std::vector<DeliveredMessage>& recorded,
                                      const std::vector<ExpectedMessage>& expected);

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
    // The same messages with how each arrived.
    std::vector<DeliveredMessage> delivered() const;
    void clear();

private:
    static MRESULT proc(HWND, ULONG, MPARAM, MPARAM);
    void record(const DeliveredMessage& m);
    mutable std::mutex mutex_;
    std::vector<DeliveredMessage> recorded_;
    std::vector<ULONG> filter_;
};

}  // namespace testing_support
