/*
 * Records the messages that reach a test window and compares them with an expected list. The
 * window procedure finds its recorder through the window's QWL_USER pointer, stores the message
 * with its delivery, and passes it on to the default procedure. Readers get copies taken under the
 * same mutex that guards recording. When a comparison fails, both lists are printed through the
 * same formatting helpers.
 */
#include "tests/support/message_recorder.h"

#include <algorithm>
#include <sstream>

#include "platform/pm/message_trace.h"

namespace testing_support {

namespace {

const char* deliveryName(Delivery delivery)
{
    return delivery == Delivery::Posted ? "posted" : "sent";
}

// A parameter the row does not compare prints as "any", so the listing shows no value that played
// no part in the result.
std::string parameter(MPARAM value, bool compared)
{
    if (!compared)
        return "any";
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

std::string describe(const DeliveredMessage& m)
{
    std::ostringstream out;
    out << "hwnd " << m.message.hwnd << " " << pm::messageName(m.message.msg) << " "
        << deliveryName(m.delivery) << " mp1 " << parameter(m.message.mp1, true) << " mp2 "
        << parameter(m.message.mp2, true);
    return out.str();
}

std::string describe(const ExpectedMessage& m)
{
    std::ostringstream out;
    out << "hwnd " << m.hwnd << " " << pm::messageName(m.msg) << " " << deliveryName(m.delivery) << " mp1 "
        << parameter(m.mp1, m.compared & CompareMp1) << " mp2 " << parameter(m.mp2, m.compared & CompareMp2);
    return out.str();
}

bool matches(const DeliveredMessage& got, const ExpectedMessage& want)
{
    return got.message.hwnd == want.hwnd && got.message.msg == want.msg && got.delivery == want.delivery &&
           (!(want.compared & CompareMp1) || got.message.mp1 == want.mp1) &&
           (!(want.compared & CompareMp2) || got.message.mp2 == want.mp2);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const RecordedMessage& m)
{
    // The stream goes back to decimal before mp1, so only msg is in hex and the caller's stream is
    // not left that way.
    return out << "{hwnd " << m.hwnd << ", msg 0x" << std::hex << m.msg << std::dec << ", mp1 " << m.mp1
               << ", mp2 " << m.mp2 << "}";
}

::testing::AssertionResult sequenceIs(const std::vector<DeliveredMessage>& recorded,
                                      const std::vector<ExpectedMessage>& expected)
{
    // Counts the leading rows that match. With three recorded messages that match the first three
    // of four expected rows, it stops at 3: expected row 3 gets the marker and no recorded row
    // does.
    std::size_t first = 0;
    while (first < recorded.size() && first < expected.size() && matches(recorded[first], expected[first]))
        ++first;
    if (first == recorded.size() && first == expected.size())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the sequences differ from row " << first << "\nexpected:\n";
    for (std::size_t i = 0; i < expected.size(); ++i)
        failure << (i == first ? " > " : "   ") << i << ": " << describe(expected[i]) << "\n";
    failure << "recorded:\n";
    for (std::size_t i = 0; i < recorded.size(); ++i)
        failure << (i == first ? " > " : "   ") << i << ": " << describe(recorded[i]) << "\n";
    return failure;
}

void MessageRecorder::registerClass(HAB hab)
{
    WinRegisterClass(hab, kClassName, &MessageRecorder::proc, 0, 0);
}

HWND MessageRecorder::create(USHORT id, HWND parent, HWND owner)
{
    HWND hwnd = WinCreateWindow(parent, kClassName, "", 0, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
    // The window keeps a bare pointer to this recorder, so the recorder must outlive the messages
    // the window receives. It is attached once creation has returned, and proc passes over
    // recording while no pointer is set.
    WinSetWindowPtr(hwnd, QWL_USER, this);
    return hwnd;
}

MRESULT MessageRecorder::proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (auto* self = static_cast<MessageRecorder*>(WinQueryWindowPtr(hwnd, QWL_USER)))
        self->record({{hwnd, msg, mp1, mp2}, pm::currentDelivery()});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void MessageRecorder::record(const DeliveredMessage& m)
{
    std::lock_guard lock(mutex_);
    // The filter works on arrival, so a message it drops cannot be brought back by changing the
    // filter later.
    if (filter_.empty() || std::find(filter_.begin(), filter_.end(), m.message.msg) != filter_.end())
        recorded_.push_back(m);
}

std::vector<RecordedMessage> MessageRecorder::messages() const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedMessage> out;
    for (const DeliveredMessage& m : recorded_)
        out.push_back(m.message);
    return out;
}

std::vector<DeliveredMessage> MessageRecorder::delivered() const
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
