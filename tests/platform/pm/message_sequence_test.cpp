// The expected-sequence table of the message recorder: how a message came
// and each compared parameter count, an uncompared one does not, and a
// missing or extra message is a difference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/message_recorder.h"

using namespace testing_support;

namespace {

// Runs the recorder's sequenceIs against one fixed recording of two messages, a sent UM_A and a
// posted UM_B. Each table row pairs an expected sequence with the verdict it should get, and the
// parameterised test asks for that verdict alone. The last test works the other way round: it
// provokes one known difference and reads the text of the failure report.
constexpr HWND window = 0x200;
constexpr ULONG UM_A = WM_USER + 1;
constexpr ULONG UM_B = WM_USER + 2;

const std::vector<DeliveredMessage> recorded = {
    {{window, UM_A, 1, 2}, Delivery::Sent},
    {{window, UM_B, 3, 4}, Delivery::Posted},
};

struct SequenceRow {
    const char* name;
    std::vector<ExpectedMessage> expected;
    bool same;
};

class Sequences : public ::testing::TestWithParam<SequenceRow> { };

// The result is reduced to a bool so that a row expecting a difference passes when sequenceIs
// reports one.
TEST_P(Sequences, MatchOnlyWhatIsCompared)
{
    EXPECT_EQ(static_cast<bool>(sequenceIs(recorded, GetParam().expected)), GetParam().same);
}

// Rows that leave out the last field compare both parameters, so a 9 against the recorded 1 in
// OtherMp1 is a difference. Mp1NotCompared has the same 9 but names only CompareMp2, so it still
// matches.
const SequenceRow sequenceRows[] = {
    {"Exact", {{window, UM_A, Delivery::Sent, 1, 2}, {window, UM_B, Delivery::Posted, 3, 4}}, true},
    {"PostedForSent",
     {{window, UM_A, Delivery::Posted, 1, 2}, {window, UM_B, Delivery::Posted, 3, 4}},
     false},
    {"OtherMp1", {{window, UM_A, Delivery::Sent, 9, 2}, {window, UM_B, Delivery::Posted, 3, 4}}, false},
    {"OtherMp2", {{window, UM_A, Delivery::Sent, 1, 9}, {window, UM_B, Delivery::Posted, 3, 4}}, false},
    {"Mp1NotCompared",
     {{window, UM_A, Delivery::Sent, 9, 2, CompareMp2}, {window, UM_B, Delivery::Posted, 3, 4}},
     true},
    {"Mp2NotCompared",
     {{window, UM_A, Delivery::Sent, 1, 9, CompareMp1}, {window, UM_B, Delivery::Posted, 3, 4}},
     true},
    {"NeitherCompared",
     {{window, UM_A, Delivery::Sent, 7, 7, CompareNeither},
      {window, UM_B, Delivery::Posted, 0, 0, CompareNeither}},
     true},
    {"OtherWindow",
     {{window + 1, UM_A, Delivery::Sent, 1, 2}, {window, UM_B, Delivery::Posted, 3, 4}},
     false},
    {"OtherOrder", {{window, UM_B, Delivery::Posted, 3, 4}, {window, UM_A, Delivery::Sent, 1, 2}}, false},
    {"OneMissing", {{window, UM_A, Delivery::Sent, 1, 2}}, false},
    {"OneExtra",
     {{window, UM_A, Delivery::Sent, 1, 2},
      {window, UM_B, Delivery::Posted, 3, 4},
      {window, UM_B, Delivery::Posted, 3, 4}},
     false},
};

// GoogleTest builds the test names from these strings, so each must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Sequences, ::testing::ValuesIn(sequenceRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SequenceReport, PrintsBothSequencesAndPointsAtTheFirstDifference)
{
    // Row 0 agrees, and row 1 differs only in delivery: Sent is expected where Posted was
    // recorded.
    const auto result = sequenceIs(
        recorded, {{window, UM_A, Delivery::Sent, 1, 2, CompareMp1}, {window, UM_B, Delivery::Sent, 3, 4}});
    ASSERT_FALSE(result);
    const std::string report = result.message();
    EXPECT_NE(report.find("from row 1"), std::string::npos) << report;
    // Rows count from 0 and the window prints in decimal, 0x200 as 512. The differing row is
    // marked in both listings, once as expected and once as recorded.
    EXPECT_NE(report.find(" > 1: hwnd 512 WM_USER+0x2 sent mp1 0x3 mp2 0x4"), std::string::npos) << report;
    EXPECT_NE(report.find(" > 1: hwnd 512 WM_USER+0x2 posted mp1 0x3 mp2 0x4"), std::string::npos) << report;
    // Row 0 matched, so it has no mark, and its mp2 prints as any because CompareMp1 leaves it
    // uncompared.
    EXPECT_NE(report.find("   0: hwnd 512 WM_USER+0x1 sent mp1 0x1 mp2 any"), std::string::npos) << report;
}

}  // namespace
