// Selection in the container and what the owner hears of it: the record that
// loses the selection before the one that gains it, whether the program, a
// click, a key or a double click moved it; CN_ENTER for Enter and double
// clicks.
#include <cstring>
#include <string>

#include "platform/pm/presparams.h"
#include "tests/platform/pm/controls/container_test_fixture.h"

using namespace container_testing;

namespace {

// Plays a fixed script of selection changes against one container of five records and compares
// what the owner was told after each step. run() turns a step into a sent or posted message and
// pumps the thread; heard() then turns the fixture's notes into tags and empties them, so the two
// must be called in that order. Later tests cover queries, other emphasis, removal and insertion,
// and a second fixture measures the page keys with a hundred records.
enum class Act {
    ProgramSelect,    // CM_SETRECORDEMPHASIS on, CRA_SELECTED, record tagged arg
    ProgramDeselect,  // CM_SETRECORDEMPHASIS off
    Click,            // PMM_CNRSELECT posted with row arg
    DoubleClick,      // PMM_CNROPEN posted with row arg
    Key,              // WM_CHAR posted to the container, virtual key arg
    KeyToPane,        // WM_CHAR posted to the left record area
    KeyUp,            // a key release
};

// A notification in tags: 0 stands for no record.
struct Heard {
    USHORT code;
    ULONG tag;
    // For CN_EMPHASIS this is the emphasis that changed; for CN_ENTER it is TRUE when a key caused
    // it and FALSE for a double click.
    ULONG detail;
    // Tag of the record selected at the moment of the notification, not after the whole step. A
    // move from 2 to 4 therefore shows 0 first and 4 second.
    ULONG selectedThen;
    bool operator==(const Heard&) const = default;
};

// Lets a failed comparison print notifications by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{"
               << (h.code == CN_EMPHASIS ? "CN_EMPHASIS"
                   : h.code == CN_ENTER  ? "CN_ENTER"
                                         : "?")
               << ", tag " << h.tag << ", detail " << h.detail << ", selected then " << h.selectedThen << "}";
}

// The meaning of arg depends on act: a tag for the program's acts, a row counted from 0 for
// clicks, a virtual key for keys. An empty heard means the owner must be told nothing.
struct Step {
    const char* what;
    Act act;
    ULONG arg;
    std::vector<Heard> heard;
};

constexpr ULONG SEL = CRA_SELECTED;

// Order matters, since each row starts from the selection the previous one left. Row n holds tag n
// + 1 here: a click on row 0 selects tag 1, and a double click on row 2 opens tag 3. Inserting or
// moving a row changes what the following ones must expect.
const Step kSteps[] = {
    {"the program selects 2", Act::ProgramSelect, 2, {{CN_EMPHASIS, 2, SEL, 2}}},
    {"the program selects 4: 2 is told first",
     Act::ProgramSelect,
     4,
     {{CN_EMPHASIS, 2, SEL, 0}, {CN_EMPHASIS, 4, SEL, 4}}},
    {"selecting the selected record again says nothing", Act::ProgramSelect, 4, {}},
    {"a click on row 0", Act::Click, 0, {{CN_EMPHASIS, 4, SEL, 0}, {CN_EMPHASIS, 1, SEL, 1}}},
    {"a click on the selected row says nothing", Act::Click, 0, {}},
    {"a click below the last row leaves the selection", Act::Click, 99, {}},
    {"Down", Act::Key, VK_DOWN, {{CN_EMPHASIS, 1, SEL, 0}, {CN_EMPHASIS, 2, SEL, 2}}},
    {"Down through a record area",
     Act::KeyToPane,
     VK_DOWN,
     {{CN_EMPHASIS, 2, SEL, 0}, {CN_EMPHASIS, 3, SEL, 3}}},
    {"a key release moves nothing", Act::KeyUp, VK_DOWN, {}},
    {"End", Act::Key, VK_END, {{CN_EMPHASIS, 3, SEL, 0}, {CN_EMPHASIS, 5, SEL, 5}}},
    {"Down on the last row", Act::Key, VK_DOWN, {}},
    {"Up", Act::Key, VK_UP, {{CN_EMPHASIS, 5, SEL, 0}, {CN_EMPHASIS, 4, SEL, 4}}},
    {"Home", Act::Key, VK_HOME, {{CN_EMPHASIS, 4, SEL, 0}, {CN_EMPHASIS, 1, SEL, 1}}},
    {"Up on the first row", Act::Key, VK_UP, {}},
    {"Enter", Act::Key, VK_ENTER, {{CN_ENTER, 1, TRUE, 1}}},
    {"the keypad's Enter", Act::Key, VK_NEWLINE, {{CN_ENTER, 1, TRUE, 1}}},
    {"a double click selects, then opens",
     Act::DoubleClick,
     2,
     {{CN_EMPHASIS, 1, SEL, 0}, {CN_EMPHASIS, 3, SEL, 3}, {CN_ENTER, 3, FALSE, 3}}},
    {"a double click on the selected row only opens", Act::DoubleClick, 2, {{CN_ENTER, 3, FALSE, 3}}},
    {"the program deselects", Act::ProgramDeselect, 3, {{CN_EMPHASIS, 3, SEL, 0}}},
    {"Enter with nothing selected", Act::Key, VK_ENTER, {{CN_ENTER, 0, TRUE, 0}}},
    {"Down with nothing selected takes the first", Act::Key, VK_DOWN, {{CN_EMPHASIS, 1, SEL, 1}}},
};

MPARAM keyDown()
{
    return MPFROM2SHORT(KC_VIRTUALKEY, 1);
}

}  // namespace

class ContainerEmphasis : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        // Equal keys leave the records in the order they were allocated, tags 1 to 5. A failure
        // here is fatal, so the test body does not run on a half-filled container.
        ASSERT_EQ(insert(allocate({0, 0, 0, 0, 0}), 5), 5u);
    }

    // Finds a child of the container by class name and stops at the first match, or returns 0 if
    // there is none. The buffer holds seven characters and the terminator; a longer class name
    // would be cut and never match.
    HWND pane(PCSZ className)
    {
        HENUM e = WinBeginEnumWindows(cnr);
        HWND found = 0;
        char name[8];
        for (HWND child; !found && (child = WinGetNextWindow(e));)
            if (WinQueryClassName(child, sizeof name, name) && std::string(name) == className)
                found = child;
        WinEndEnumWindows(e);
        return found;
    }

    // The program's acts are sent and checked for success, while the user's are posted and take
    // effect in the pump at the end. A failed ASSERT returns from this method only, before the
    // pump.
    void run(const Step& step)
    {
        // Looked up for each kind of act, but used only by the two where arg is a tag.
        TestRecord* r = recordTagged(step.arg);
        switch (step.act) {
        case Act::ProgramSelect:
            ASSERT_TRUE(WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(TRUE, CRA_SELECTED)));
            break;
        case Act::ProgramDeselect:
            ASSERT_TRUE(WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(FALSE, CRA_SELECTED)));
            break;
        case Act::Click:
            WinPostMsg(cnr, PMM_CNRSELECT, MPFROMLONG(step.arg), 0);
            break;
        case Act::DoubleClick:
            WinPostMsg(cnr, PMM_CNROPEN, MPFROMLONG(step.arg), 0);
            break;
        case Act::Key:
            WinPostMsg(cnr, WM_CHAR, keyDown(), MPFROM2SHORT(0, static_cast<USHORT>(step.arg)));
            break;
        case Act::KeyToPane:
            WinPostMsg(pane(WC_CNR_LEFTPANE), WM_CHAR, keyDown(),
                       MPFROM2SHORT(0, static_cast<USHORT>(step.arg)));
            break;
        case Act::KeyUp:
            WinPostMsg(cnr, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | KC_KEYUP, 1),
                       MPFROM2SHORT(0, static_cast<USHORT>(step.arg)));
            break;
        }
        // Without this the posted clicks and keys would still be queued when heard() is called,
        // and their notifications would land in a later step.
        thread.pumpPending();
    }

    // Hands over the notes gathered since the last call and clears them, so a second call in a row
    // gives an empty list. It also checks that each note names this container and its id.
    std::vector<Heard> heard()
    {
        std::vector<Heard> out;
        for (const Note& n : notes) {
            EXPECT_EQ(n.container, cnr);
            EXPECT_EQ(n.id, kContainerId);
            out.push_back({n.code, n.record ? asTest(n.record)->tag : 0, n.detail,
                           n.selectedThen ? asTest(n.selectedThen)->tag : 0});
        }
        notes.clear();
        return out;
    }
};

TEST_F(ContainerEmphasis, OwnerHearsTheLosingRecordBeforeTheGainingOne)
{
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        run(step);
        EXPECT_EQ(heard(), step.heard);
    }
}

TEST_F(ContainerEmphasis, QueryFindsTheSelectedRecordAfterAGivenOne)
{
    // The search starts after the given record, not at it: with 3 selected, asking from 1 finds it
    // and asking from 3 finds nothing. CMA_FIRST starts before the first record.
    auto query = [&](PRECORDCORE after) {
        return static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(after), MPFROMSHORT(CRA_SELECTED))));
    };
    EXPECT_EQ(query(PmCmaPosition(CMA_FIRST)), nullptr) << "none selected";
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(3)), MPFROM2SHORT(TRUE, CRA_SELECTED));
    EXPECT_EQ(query(PmCmaPosition(CMA_FIRST)), &recordTagged(3)->core);
    EXPECT_EQ(query(&recordTagged(1)->core), &recordTagged(3)->core);
    EXPECT_EQ(query(&recordTagged(3)->core), nullptr);
    // A record that was allocated but never inserted gives the error value, which differs from the
    // null that means no match.
    EXPECT_EQ(query(&allocate({0})->core), CNR_ERROR_RECORD);
    EXPECT_EQ(recordTagged(3)->core.flRecordAttr & CRA_SELECTED, CRA_SELECTED);
}

TEST_F(ContainerEmphasis, OtherEmphasisLeavesTheSelectionAlone)
{
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(1)), MPFROM2SHORT(TRUE, CRA_SELECTED));
    // Drops the note from selecting record 1, so that only the cursor change is compared.
    notes.clear();
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(2)), MPFROM2SHORT(TRUE, CRA_CURSORED));
    // The last field is 1 because record 1 stays selected while record 2 takes the cursor.
    EXPECT_EQ(heard(), (std::vector<Heard>{{CN_EMPHASIS, 2, CRA_CURSORED, 1}}));
    EXPECT_EQ(selected(), &recordTagged(1)->core);
    auto cursored = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
        cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMSHORT(CRA_CURSORED))));
    EXPECT_EQ(cursored, &recordTagged(2)->core);
}

TEST_F(ContainerEmphasis, RemovingTheSelectedRecordLeavesNoneSelected)
{
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(2)), MPFROM2SHORT(TRUE, CRA_SELECTED));
    PRECORDCORE gone[] = {&recordTagged(2)->core};
    ASSERT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(gone), MPFROM2SHORT(1, CMA_FREE)), 4u);
    EXPECT_EQ(selected(), nullptr);
    // Whatever the removal itself told the owner is not under test here.
    notes.clear();
    // run() does not look at the expected list, so it is left empty and the comparison follows
    // separately.
    run({"Down", Act::Key, VK_DOWN, {}});
    EXPECT_EQ(heard(), (std::vector<Heard>{{CN_EMPHASIS, 1, SEL, 1}})) << "no stale selection to move from";
}

TEST_F(ContainerEmphasis, ARecordInsertedSelectedTakesTheSelection)
{
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(1)), MPFROM2SHORT(TRUE, CRA_SELECTED));
    TestRecord* r = allocate({0}, {9});
    // The attribute is set before the insert, so the container meets a record that already claims
    // the selection while record 1 still holds it.
    r->core.flRecordAttr = CRA_SELECTED;
    ASSERT_EQ(insert(r, 1), 6u);
    EXPECT_EQ(selected(), &r->core);
    EXPECT_EQ(recordTagged(1)->core.flRecordAttr & CRA_SELECTED, 0u) << "one record at a time";
}

class ContainerPageKeys : public ContainerTest {
protected:
    // Walks the record chain from the first item and counts until it meets the selected one; -1
    // means nothing is selected.
    LONG selectedIndex()
    {
        LONG i = 0;
        for (auto* r = static_cast<PRECORDCORE>(
                 PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
             r; r = r->preccNextRecord, ++i)
            if (r == selected())
                return i;
        return -1;
    }
    void key(USHORT vk)
    {
        WinPostMsg(cnr, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, vk));
        thread.pumpPending();
    }
    // How far one Page Down moves from the top in a font; the container is 300 high.
    LONG pageIn(const char* font)
    {
        // The length includes the terminating zero.
        WinSetPresParam(cnr, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
        key(VK_HOME);
        key(VK_PAGEDOWN);
        LONG moved = selectedIndex();
        key(VK_PAGEUP);
        EXPECT_EQ(selectedIndex(), 0) << "Page Up goes back as far";
        return moved;
    }
};

TEST_F(ContainerPageKeys, PageKeysMoveByWhatFitsInTheCurrentFont)
{
    // A hundred records are more than a page in either font, so the end of the list does not cut
    // the measured distance short.
    ASSERT_EQ(insert(allocate(std::vector<ULONG>(100, 0)), 100), 100u);
    const LONG small = pageIn("10.Helv");
    const LONG large = pageIn("24.Helv");
    EXPECT_GT(small, 1);
    // 300 / 10 is 30, so a page in the smaller font must move fewer than 30 rows.
    EXPECT_LT(small, 300 / 10) << "no more rows than fit";
    EXPECT_GT(large, 0);
    EXPECT_LT(large, small) << "a larger font fits fewer rows";
    key(VK_END);
    key(VK_PAGEDOWN);
    EXPECT_EQ(selectedIndex(), 99) << "the last row stays";
}
