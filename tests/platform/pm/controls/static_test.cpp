// Static controls: icons and bitmaps named "#<id>", icons at the pointer
// size and bitmaps at their own,
// SM_SETHANDLE / SM_QUERYHANDLE, system icons.
#include <gtest/gtest.h>

#include "platform/pm/controls/static.h"
#include "platform/pm/pm.h"
#include "platform/pm/system_pointers.h"
#include "platform/pm/window_record.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// The start of a PNG: signature and IHDR with the width and height.
#define PNG_HEAD(w, h)                                                                                       \
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, (w) >> 8, (w)&0xFF,  \
        0, 0, (h) >> 8, (h)&0xFF, 8, 6, 0, 0, 0
// Creates static controls whose text names a picture in a small resource module, and checks which
// picture each holds, what rectangle it takes and who releases its icon. The images are bare PNG
// headers, or bytes that are no PNG at all, which is enough to supply a size or to withhold one.
// pictureOf() looks into the control's state, while pm::pointerImage() resolves an icon handle and
// gives null once that handle has been released; the ownership tests rest on this. The last test
// checks the system pointers without any window.
const unsigned char kIcon48x40[] = {PNG_HEAD(48, 40)};
const unsigned char kBitmap384x256[] = {PNG_HEAD(384, 256)};
const unsigned char kNotAPng[] = {1, 2, 3};
#undef PNG_HEAD

constexpr ULONG kIconId = 301, kOddIconId = 302, kBitmapId = 1601, kDialogId = 900;
// The second icon exists as a resource but has no readable size, which separates "found" from
// "resized" in the cases below.
const ImageResource kImages[] = {
    {kIconId, ImageKind::Icon, kIcon48x40, sizeof kIcon48x40},
    {kOddIconId, ImageKind::Icon, kNotAPng, sizeof kNotAPng},
    {kBitmapId, ImageKind::Bitmap, kBitmap384x256, sizeof kBitmap384x256},
};
constexpr DialogItemResource kItems[] = {
    {WC_STATIC, "#1601", SS_BITMAP | WS_VISIBLE, 4, 30, 20, 16, 1},
};
constexpr DialogResource kDialogs[] = {
    {kDialogId, "Picture", FS_DLGBORDER, FCF_TITLEBAR, 0, 0, 300, 200, kItems}};
// The initialisers go by position, so the empty braces have to keep step with the member order of
// ResourceModule.
const ResourceModule kModule{{}, {}, {}, kDialogs, {}, {}, kImages};

// The local static registers the module on the first call, and later calls return the same handle.
HMODULE testModule()
{
    static const HMODULE module = PmRegisterResourceModule(&kModule);
    return module;
}

// Returns the entry's own address. The tests compare pointers, so a control has to refer to this
// very entry and not to a copy.
const ImageResource* imageNamed(ULONG id)
{
    for (const ImageResource& image : kImages)
        if (image.id == id)
            return &image;
    return nullptr;
}

// The lock guards the control's state while it is read. Null can mean either that the window has
// no static state or that it holds no picture.
const ImageResource* pictureOf(HWND hwnd)
{
    pm::WindowLockGuard lock(pm::windowLock());
    auto* state = pm::controlState<pm::StaticState>(hwnd);
    return state ? state->picture : nullptr;
}

std::array<LONG, 4> rectOf(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

// The create data is initialised after the thread, so testModule() is called once the PM thread
// object exists.
class Static : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "static test"};
    PmThread thread;
    const pm::StaticCreateData data{testModule()};

    // The create data tells the control which module to search for a "#<id>" name. The size of 30
    // by 16 matches none of the expected picture sizes, so any resizing shows.
    HWND make(ULONG style, PCSZ text)
    {
        return WinCreateWindow(HWND_OBJECT, WC_STATIC, text, style | WS_VISIBLE, 10, 20, 30, 16, 0, HWND_TOP,
                               5, &data, nullptr);
    }
};

}  // namespace

TEST_F(Static, PicturesAreNamedByTheTextIconsShownAtThePointerSizeBitmapsAtTheirOwn)
{
    struct Case {
        const char* name;
        ULONG style;
        PCSZ text;
        const ImageResource* picture;
        std::array<LONG, 4> rect;
    };
    // The corner at 10, 20 stays put in every case. The 48 by 40 icon is fitted to 32 by 32, and
    // the bitmap takes its full 384 by 256. Icon 302 is held although its size cannot be read, so
    // the window keeps 30 by 16, as it does when no picture is found.
    const Case cases[] = {
        {"icon drawn at 48 by 40", SS_ICON, "#301", imageNamed(kIconId), {10, 20, 32, 32}},
        {"bitmap", SS_BITMAP, "#1601", imageNamed(kBitmapId), {10, 20, 384, 256}},
        {"icon of unknown size", SS_ICON, "#302", imageNamed(kOddIconId), {10, 20, 30, 16}},
        {"missing icon", SS_ICON, "#999", nullptr, {10, 20, 30, 16}},
        {"not a resource name", SS_ICON, "301", nullptr, {10, 20, 30, 16}},
        {"text", SS_TEXT, "#301", nullptr, {10, 20, 30, 16}},
    };
    for (const Case& c : cases) {
        HWND hwnd = make(c.style, c.text);
        ASSERT_NE(hwnd, 0u) << c.name;
        EXPECT_EQ(pictureOf(hwnd), c.picture) << c.name;
        EXPECT_EQ(rectOf(hwnd), c.rect) << c.name;
        const HPOINTER handle = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, 0, 0));
        // Only the icon style gives out a handle with an image behind it; a bitmap has a picture
        // but no such handle.
        EXPECT_EQ(pm::pointerImage(handle), c.style == SS_ICON ? c.picture : nullptr) << c.name;
        WinDestroyWindow(hwnd);
    }
}

TEST_F(Static, DialogStaticsFindPicturesInTheTemplatesModule)
{
    // No create data is passed here: the static has to get the module from the dialog that is
    // being loaded.
    HWND dialog = WinLoadDlg(HWND_DESKTOP, 0, nullptr, testModule(), kDialogId, nullptr);
    ASSERT_NE(dialog, 0u);
    HWND picture = WinWindowFromID(dialog, 1);
    EXPECT_EQ(pictureOf(picture), imageNamed(kBitmapId));
    // Kept in place at the template's corner, at the picture's size.
    EXPECT_EQ(rectOf(picture),
              (std::array<LONG, 4>{PmDialogUnitsToPixelsX(4), PmDialogUnitsToPixelsY(30), 384, 256}));
    WinDestroyWindow(dialog);
}

TEST_F(Static, SetHandleReplacesTheIconAndOnlyTheOwnIconIsReleased)
{
    HWND hwnd = make(SS_ICON, "#301");
    const HPOINTER loaded = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, 0, 0));
    ASSERT_NE(pm::pointerImage(loaded), nullptr);

    const HPOINTER warning = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE);
    EXPECT_EQ(WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(warning), 0), TRUE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, 0, 0)), warning);
    EXPECT_EQ(pictureOf(hwnd), nullptr);  // a system icon: the back end draws its own
    // Checked before another pointer is loaded, so no newer icon can be behind the old handle
    // value.
    EXPECT_EQ(pm::pointerImage(loaded), nullptr) << "the icon it loaded itself is released";

    const HPOINTER program = WinLoadPointer(HWND_DESKTOP, testModule(), kIconId);
    WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(program), 0);
    EXPECT_EQ(pictureOf(hwnd), imageNamed(kIconId));
    EXPECT_EQ(rectOf(hwnd), (std::array<LONG, 4>{10, 20, 32, 32}));
    // The window goes first, to show that the handle outlives it; the program then destroys the
    // pointer itself.
    WinDestroyWindow(hwnd);
    EXPECT_EQ(pm::pointerImage(program), imageNamed(kIconId)) << "a pointer handed in stays the program's";
    WinDestroyPointer(program);

    HWND text = make(SS_TEXT, "words");
    // A text static refuses even a valid handle and reports 0 as its own.
    EXPECT_EQ(WinSendMsg(text, SM_SETHANDLE, MPFROMLONG(warning), 0), FALSE);
    EXPECT_EQ(WinSendMsg(text, SM_QUERYHANDLE, 0, 0), 0u);
    WinDestroyWindow(text);
}

TEST_F(Static, DestroyingReleasesTheIconItLoaded)
{
    HWND hwnd = make(SS_ICON, "#301");
    // The handle has to be fetched now, since the window cannot be asked once it is destroyed.
    const HPOINTER loaded = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, 0, 0));
    ASSERT_NE(pm::pointerImage(loaded), nullptr);
    WinDestroyWindow(hwnd);
    EXPECT_EQ(pm::pointerImage(loaded), nullptr);
}

TEST(SystemPointers, EachIdHasItsOwnHandleThatNamesIt)
{
    const LONG ids[] = {SPTR_ARROW, SPTR_ICONINFORMATION, SPTR_ICONQUESTION, SPTR_ICONERROR,
                        SPTR_ICONWARNING};
    std::vector<HPOINTER> handles;
    for (LONG id : ids) {
        const HPOINTER handle = WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
        ASSERT_NE(handle, 0u) << id;
        EXPECT_EQ(pm::systemPointerId(handle), id);
        EXPECT_EQ(pm::pointerImage(handle), nullptr);
        // Compares with the handles gathered so far, so two ids that shared a handle would be
        // caught at the second one.
        EXPECT_EQ(std::count(handles.begin(), handles.end(), handle), 0) << id;
        handles.push_back(handle);
    }
    // An unknown id gives no handle, and a value that is not a system pointer's handle gives id 0.
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0u);
    EXPECT_EQ(pm::systemPointerId(0x50000), 0);
}
