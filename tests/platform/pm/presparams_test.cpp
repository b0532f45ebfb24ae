// Presentation parameters: exact bytes, inheritance by children, the change
// notification and the font metrics they lead to.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {
// Sets presentation parameters on recorder windows and looks at the results from three sides: the
// bytes a query returns, the WM_PRESPARAMCHANGED messages recorded, and the metrics of a
// presentation space. Parent and child windows are used to see where a value comes from. A child
// without its own value takes the parent's, unless the query asks for no inheritance. The
// recorder's class has to be registered before any window is created.
class PresParams : public ::testing::Test {
protected:
    Watchdog watchdog{30s};
    MessageRecorder recorder;  // outlives the thread, whose windows record into it
    PmThread thread;
    void SetUp() override { MessageRecorder::registerClass(thread.hab()); }
};
}  // namespace

TEST_F(PresParams, ChildrenInheritUntilTheyHaveTheirOwn)
{
    HWND parent = recorder.create(1, HWND_DESKTOP);
    HWND child = recorder.create(2, parent);
    HWND own = recorder.create(3, parent);
    // The text takes 10 bytes and the language fills the other 26 with zeros.
    const char own36[36] = "12.Courier";
    WinSetPresParam(own, PP_FONTNAMESIZE, sizeof own36, own36);

    recorder.only({WM_PRESPARAMCHANGED});
    // Drops what creation and the child's own font have recorded so far, leaving only the effects
    // of the parent's change.
    recorder.clear();
    WinSetPresParam(parent, PP_FONTNAMESIZE, sizeof "20.Helv", "20.Helv");
    // The parent and the inheriting child hear of it; the child with its own font does not.
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{{parent, WM_PRESPARAMCHANGED, PP_FONTNAMESIZE, 0},
                                            {child, WM_PRESPARAMCHANGED, PP_FONTNAMESIZE, 0}}));

    char font[40] = {};
    ULONG found = 0;
    // The child has no font of its own, so the parent's 8 bytes come back, 7 characters and the
    // NUL, and found names the parameter that supplied them.
    EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0), 8u);
    EXPECT_STREQ(font, "20.Helv");
    EXPECT_EQ(found, PP_FONTNAMESIZE);
    // The same query without inheritance finds nothing and returns a length of 0.
    EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT), 0u);
    // All 36 bytes come back, including those after the NUL.
    EXPECT_EQ(WinQueryPresParam(own, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 36u);
    EXPECT_EQ(std::memcmp(font, own36, 36), 0);
}

TEST_F(PresParams, ColourIndexCanBeReadAsRgb)
{
    HWND hwnd = recorder.create(1, HWND_DESKTOP);
    LONG index = CLR_DARKRED;
    WinSetPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, sizeof index, &index);
    LONG back = 0;
    ULONG rgb = 0;
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof back, &back, QPF_NOINHERIT),
              4u);
    EXPECT_EQ(back, CLR_DARKRED);
    // The flag asks for the stored index as a colour value. Dark red comes back as 0x800000, with
    // red in the third byte from the bottom.
    WinQueryPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof rgb, &rgb, QPF_ID1COLORINDEX);
    EXPECT_EQ(rgb, 0x800000u);
    ULONG white = 0;
    EXPECT_TRUE(PmColorIndexToRgb(CLR_WHITE, &white));
    EXPECT_EQ(white, 0xFFFFFFu);
    // An index outside the colour table is reported by the return value.
    EXPECT_FALSE(PmColorIndexToRgb(99, &white));
}

TEST_F(PresParams, FontMetricsFollowTheInheritedFont)
{
    HWND parent = recorder.create(1, HWND_DESKTOP);
    HWND child = recorder.create(2, parent);
    // Gets a new presentation space for every measurement, so the font in force at that moment is
    // the one measured, and releases it before returning.
    auto lineHeight = [](HWND hwnd) {
        HPS hps = WinGetPS(hwnd);
        FONTMETRICS fm;
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        return fm.lMaxAscender + fm.lMaxDescender;
    };
    LONG small = lineHeight(child);
    WinSetPresParam(parent, PP_FONTNAMESIZE, sizeof "24.Tms Rmn", "24.Tms Rmn");
    // Only the parent's font was changed, yet the child's line must grow. The test asks for more
    // height rather than an exact number, as metrics depend on the fonts installed.
    EXPECT_GT(lineHeight(child), small);
}
