// Find as you type in a container without columns, where the record's own
// text is its name: what ends a name being typed besides a pause, and which
// keys are no part of one.
#include <string>

#include "platform/pm/clock.h"
#include "platform/pm/controls/container_state.h"
#include "tests/platform/pm/controls/container_test_fixture.h"

using namespace container_testing;

namespace {

// Writable arrays because pszText is a PSZ, and static so the text outlives the records pointing
// to it. Two names share a first letter, so a second one is needed to reach "bravo".
char kAlpha[] = "alpha";
char kBeta[] = "Beta";
char kBravo[] = "bravo";

enum class Act {
    Type,
    TypeWithCtrl,
    Click,
    Pause
};

struct Step {
    const char* what;
    Act act;
    char c;          // Type: the character; Click: the row
    ULONG selected;  // the tag selected afterwards, 0 for none
};

// The steps build on each other: 'b' selects 2, then 'r' makes "br" and selects 3. After the click
// a lone 'r' matches no name, so 1 stays selected. Rows count from 0 and tags from 1, so clicking
// row 0 selects tag 1.
const Step kSteps[] = {
    {"nothing selected to begin with", Act::Pause, 0, 0},
    {"a lower-case letter finds the capital", Act::Type, 'b', 2},
    {"the next letter narrows the name", Act::Type, 'r', 3},
    {"a click on a row", Act::Click, 0, 1},
    {"ends the name: 'r' alone finds nothing", Act::Type, 'r', 1},
    {"a pause", Act::Pause, 0, 1},
    {"Ctrl with a letter is for accelerators", Act::TypeWithCtrl, 'b', 1},
    {"the letter alone", Act::Type, 'b', 2},
    {"a space no name holds", Act::Type, ' ', 2},
};

class ContainerTypeAhead : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        // All keys are equal and no sort function is set, so the rows keep the order of the texts
        // below.
        TestRecord* first = allocate({0, 0, 0});
        TestRecord* r = first;
        for (PSZ text : {kAlpha, kBeta, kBravo}) {
            r->core.pszText = text;
            r = asTest(r->core.preccNextRecord);
        }
        ASSERT_EQ(insert(first, 3), 3u);
        // With the clock stopped, a slow test run cannot end a name; time moves in the Pause
        // steps.
        pm::stopClock();
    }
    void TearDown() override
    {
        // Restarted so that later tests do not inherit a stopped clock.
        pm::runClock();
        ContainerTest::TearDown();
    }

    void run(const Step& step)
    {
        switch (step.act) {
        case Act::Type:
        case Act::TypeWithCtrl: {
            USHORT flags = KC_CHAR | (step.act == Act::TypeWithCtrl ? KC_CTRL : 0);
            USHORT vk = 0;
            // The space bar carries both a character and a virtual key, so both flags are set.
            if (step.c == ' ') {
                flags |= KC_VIRTUALKEY;
                vk = VK_SPACE;
            }
            WinPostMsg(cnr, WM_CHAR, MPFROM2SHORT(flags, 1),
                       MPFROM2SHORT(static_cast<unsigned char>(step.c), vk));
            break;
        }
        case Act::Click:
            WinPostMsg(cnr, PMM_CNRSELECT, MPFROMLONG(static_cast<ULONG>(step.c)), 0);
            break;
        case Act::Pause:
            // One millisecond past the limit, so the pause surely counts.
            pm::advanceClock(pm::kTypeAheadPauseMs + 1);
            break;
        }
        // Input is posted, so it takes effect here, before the caller reads the selection.
        thread.pumpPending();
    }
};

}  // namespace

TEST_F(ContainerTypeAhead, AClickEndsTheNameAndKeysWithCtrlOrSpaceAloneAreNoneOfIt)
{
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        run(step);
        PRECORDCORE record = selected();
        // No selection counts as 0; EXPECT lets the remaining steps run after a mismatch.
        EXPECT_EQ(record ? asTest(record)->tag : 0u, step.selected);
    }
}
