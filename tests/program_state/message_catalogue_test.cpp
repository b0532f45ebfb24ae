// The MessageCatalogue: all 31 messages loaded whole from the string table,
// start-up refused when one is missing or empty, and ShowMessage putting
// message n in a box owned by the focus window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/user.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "resources/resource_module.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace {

// Compares the loaded catalogue with the resource strings themselves, which Stored fetches by id.
// The tests share two globals, messageCatalogue and the module bound to the executable, so the
// fixture binds the program's own module before and after each test. A test that swaps the module
// must also put it back before the next string is looked up. The box test uses a second thread to
// press the button, because ShowMessage returns only after an answer.
class MessageCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }
    void TearDown() override { PmBindExecutableResources(&BrinekegResources()); }

    static std::string Stored(ULONG id) { return pm::findString(NULLHANDLE, id)->text; }
};

TEST_F(MessageCatalogueTest, LoadsEveryCaptionAndTextWhole)
{
    // The 'x' fill overwrites whatever an earlier load left behind, so a slot that this load skips
    // cannot pass by holding the right text already.
    std::memset(&messageCatalogue, 'x', sizeof messageCatalogue);
    ASSERT_TRUE(LoadMessageCatalogue(NULLHANDLE));
    // A string's id is its base plus the message number, and numbers start at 1. Comparing whole
    // strings means that a text cut short to fit its field fails here.
    for (ULONG n = 1; n <= MESSAGE_COUNT; ++n) {
        const Message* m = MessageOf(n);
        ASSERT_TRUE(m) << n;
        EXPECT_EQ(m->caption, Stored(STR_MESSAGE_CAPTION + n)) << "message " << n;
        EXPECT_EQ(m->text, Stored(STR_MESSAGE_TEXT + n)) << "message " << n;
    }
    EXPECT_STREQ(MessageOf(13)->caption, "ARRGH!");
    EXPECT_STREQ(MessageOf(13)->text, "Maps and compass fell into water!  No help available!!");
    EXPECT_EQ(MessageOf(0), nullptr);
    EXPECT_EQ(MessageOf(MESSAGE_COUNT + 1), nullptr);
}

TEST_F(MessageCatalogueTest, AMissingOrEmptyStringFailsTheLoad)
{
    // The first text and the last caption are the two ends of the range: a loop starting at 2 or
    // stopping one short would miss them.
    const struct {
        const char* name;
        ULONG id;
        const char* replacement;  // nullptr: the string is left out
    } cases[] = {
        {"first text missing", STR_MESSAGE_TEXT + 1, nullptr},
        {"last caption missing", STR_MESSAGE_CAPTION + MESSAGE_COUNT, nullptr},
        {"caption of a message nothing shows is empty", STR_MESSAGE_CAPTION + 4, ""},
        {"text of a message nothing shows is empty", STR_MESSAGE_TEXT + 29, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StringResource> strings;
        for (const StringResource& s : BrinekegResources().strings) {
            if (s.id != c.id) {
                strings.push_back(s);
            } else if (c.replacement) {
                strings.push_back({s.id, c.replacement});
            }
        }
        ResourceModule broken = BrinekegResources();
        broken.strings = strings;
        // The bound module is a local of this pass, so the program's own module is bound again
        // below before broken and strings go out of scope.
        PmBindExecutableResources(&broken);
        EXPECT_FALSE(LoadMessageCatalogue(NULLHANDLE));
        PmBindExecutableResources(&BrinekegResources());
    }
}

TEST_F(MessageCatalogueTest, ShowMessageAsksFromTheFocusWindowAndReturnsTheButton)
{
    testing_support::Watchdog watchdog(std::chrono::seconds(60), "ShowMessage");
    testing_support::PmThread thread;
    ASSERT_TRUE(LoadMessageCatalogue(thread.hab()));
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Brinekeg", WS_VISIBLE, 0, 0, 300, 200, 0,
                                       HWND_TOP, 2000, nullptr, nullptr);
    ASSERT_TRUE(frame);
    WinSetFocus(HWND_DESKTOP, frame);
    // The owner is later compared with the window that really has the focus, since a frame may
    // hand the focus on to another window.
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    ASSERT_NE(focus, 0u);
    pm::clearMessageBoxLog();

    // The answering thread has to start before ShowMessage, which holds up this thread until the
    // box is closed.
    std::thread user([] {
        automation::User u;
        u.answerMessageBox(MBID_NO);
    });
    const ULONG answer = ShowMessage(MSG_CONFIRM_DELETE_ENTRY, MB_YESNO | MB_ICONEXCLAMATION);
    user.join();

    EXPECT_EQ(answer, MBID_NO);
    const std::vector<pm::MessageBoxRecord> log = pm::messageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Shivver me timbers!");
    EXPECT_EQ(log[0].text, "Should this software walk the plank?");
    EXPECT_EQ(log[0].style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(log[0].owner, focus);
    EXPECT_EQ(log[0].windowId, 0u);

    // There is no message 0 or 32: nothing is shown, and no caller takes it as Yes.
    EXPECT_EQ(ShowMessage(0, MB_YESNO), MBID_ERROR);
    EXPECT_EQ(ShowMessage(MESSAGE_COUNT + 1, MB_YESNO), MBID_ERROR);
    // A count still at one shows that neither bad number opened a box. By now the answering thread
    // has ended, so nothing would press a button.
    EXPECT_EQ(pm::messageBoxLog().size(), 1u);
    WinDestroyWindow(frame);
}

}  // namespace
