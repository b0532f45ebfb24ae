// The colours dialog's opening in order: both grids filled row by row, the
// stored colours selected, the sample given them, the dialog centred (and
// shown).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/pm/pm.h"
#include "prefs/colors_dialog.h"
#include "program_state/settings.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

struct Seen {
    USHORT window;  // the id of the window that got it
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{" << s.window << ", 0x" << std::hex << s.msg << ", 0x" << s.mp1 << ", 0x" << s.mp2
               << std::dec << "}";
}

std::vector<Seen> seen;
std::map<HWND, PFNWP> oldProcs;

bool worthRecording(USHORT id, ULONG msg, MPARAM mp1)
{
    switch (msg) {
    case VM_SETITEM:
    case VM_SELECTITEM:
        return id == COLOR_FOREGROUND || id == COLOR_BACKGROUND;
    case WM_PRESPARAMCHANGED:
        return id == COLOR_SAMPLE &&
               (LONGFROMMP(mp1) == PP_FOREGROUNDCOLORINDEX || LONGFROMMP(mp1) == PP_BACKGROUNDCOLORINDEX);
    default:
        return false;
    }
}

MRESULT recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (worthRecording(id, msg, mp1))
        seen.push_back({id, msg, mp1, mp2});
    return oldProcs[hwnd](hwnd, msg, mp1, mp2);
}

// The dialog's own procedure, with its controls watched from before it opens.
MRESULT watchedDialogProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        for (USHORT id : {COLOR_FOREGROUND, COLOR_BACKGROUND, COLOR_SAMPLE}) {
            HWND control = WinWindowFromID(dialog, id);
            oldProcs[control] = WinSubclassWindow(control, recordingProc);
        }
    if (msg == WM_SHOW || (msg == WM_CONTROL && SHORT2FROMMP(mp1) == VN_SELECT))
        seen.push_back({DLG_COLORS, msg, mp1, mp2});
    return ColorDlgProc(dialog, msg, mp1, mp2);
}

Seen setItem(USHORT grid, USHORT row, USHORT column)
{
    return {grid, VM_SETITEM, MPFROM2SHORT(row, column), MPFROMLONG((row - 1) * 8u + column - 1)};
}

Seen sampleGets(ULONG presParam)
{
    return {COLOR_SAMPLE, WM_PRESPARAMCHANGED, MPFROMLONG(presParam), 0};
}

}  // namespace

TEST(ColorsDialogOpening, FillsSelectsShowsTheSampleAndCentresInThatOrder)
{
    Watchdog watchdog{30s, "colours dialog opening"};
    PmThread thread;
    const HMODULE resources = PmRegisterResourceModule(&BrinekegResources());
    colorFore = CLR_RED;
    colorBack = CLR_PALEGRAY;
    seen.clear();
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, watchedDialogProc, resources, DLG_COLORS, nullptr);
    ASSERT_NE(dialog, 0u);

    std::vector<Seen> expected;
    for (USHORT row = 1; row <= 2; ++row)  // the grids filled row by row, both at once
        for (USHORT column = 1; column <= 8; ++column) {
            expected.push_back(setItem(COLOR_FOREGROUND, row, column));
            expected.push_back(setItem(COLOR_BACKGROUND, row, column));
        }
    const std::vector<Seen> rest = {
        // red selected; the grid tells the dialog, which tries it on the sample
        {COLOR_FOREGROUND, VM_SELECTITEM, MPFROM2SHORT(1, 3), 0},
        {DLG_COLORS, WM_CONTROL, MPFROM2SHORT(COLOR_FOREGROUND, VN_SELECT), MPFROM2SHORT(1, 3)},
        sampleGets(PP_FOREGROUNDCOLORINDEX),
        // pale grey likewise
        {COLOR_BACKGROUND, VM_SELECTITEM, MPFROM2SHORT(2, 8), 0},
        {DLG_COLORS, WM_CONTROL, MPFROM2SHORT(COLOR_BACKGROUND, VN_SELECT), MPFROM2SHORT(2, 8)},
        sampleGets(PP_BACKGROUNDCOLORINDEX),
        // the stored colours on the sample
        sampleGets(PP_FOREGROUNDCOLORINDEX),
        sampleGets(PP_BACKGROUNDCOLORINDEX),
        // centred, which shows it
        {DLG_COLORS, WM_SHOW, MPFROMSHORT(TRUE), 0},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(seen, expected);

    SWP swp{};
    WinQueryWindowPos(dialog, &swp);
    EXPECT_EQ(swp.x, (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - swp.cx) / 2);
    EXPECT_EQ(swp.y, (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - swp.cy) / 2);
    WinDestroyWindow(dialog);
    colorFore = CLR_BLACK;
    colorBack = CLR_WHITE;
}
