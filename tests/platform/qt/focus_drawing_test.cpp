// Every control that takes the focus draws it where the model put it, also
// when it got there without Qt seeing a Tab.
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "tests/platform/qt/qt_session.h"

namespace {

class FocusDrawing : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;
    HWND spare = 0;  // where the focus goes when the control is to be drawn without it

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Focus", 100, 100, 400, 300, &client);
        spare = WinCreateWindow(client, WC_BUTTON, "Spare", WS_VISIBLE | BS_PUSHBUTTON, 200, 200, 80, 24,
                                client, HWND_TOP, 99, nullptr, nullptr);
    }

    void TearDown() override { WinDestroyWindow(frame); }

    QImage drawnWithFocusOn(HWND focus, HWND control)
    {
        WinSetFocus(HWND_DESKTOP, focus);
        pumpUntil([&] { return widgetOf(focus)->hasFocus(); });
        return widgetOf(control)->grab().toImage();
    }
};

struct FocusCase {
    const char* name;
    PCSZ className;
    ULONG style;
    PCSZ text;
};

TEST_F(FocusDrawing, AFocusedControlLooksFocused)
{
    const FocusCase cases[] = {
        {"push button", WC_BUTTON, BS_PUSHBUTTON, "~OK"},
        {"radio button", WC_BUTTON, BS_AUTORADIOBUTTON, "DOS"},
        {"check box", WC_BUTTON, BS_AUTOCHECKBOX, "Obsolete"},
        {"list box", WC_LISTBOX, 0, ""},
        {"combo box", WC_COMBOBOX, CBS_DROPDOWNLIST, ""},
        {"spin button", WC_SPINBUTTON, SPBS_MASTER | SPBS_READONLY, ""},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = WinCreateWindow(client, c.className, c.text, WS_VISIBLE | WS_TABSTOP | c.style, 10, 10,
                                       150, 60, client, HWND_TOP, 10, nullptr, nullptr);
        ASSERT_NE(control, 0u);
        if (std::string(c.className) == WC_LISTBOX || std::string(c.className) == WC_COMBOBOX) {
            for (PCSZ item : {"Unknown", "Game"})
                WinSendMsg(control, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
            WinSendMsg(control, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        }
        const QImage without = drawnWithFocusOn(spare, control);
        const QImage with = drawnWithFocusOn(control, control);
        EXPECT_NE(with, without) << "the focus is not drawn";
        WinDestroyWindow(control);
        pumpUntil([&] { return widgetOf(control) == nullptr; });
    }
}

// A dialog disables its focused action button while a step runs and enables
// it again afterwards. Keys go to the model's focus all along, so no other
// control may look focused meanwhile, and the button looks focused again once
// it can be pressed.
TEST_F(FocusDrawing, ADisabledFocusWindowLendsItsFocusToNoOtherControl)
{
    HWND action =
        WinCreateWindow(client, WC_BUTTON, "~Read", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 10,
                        10, 80, 24, client, HWND_TOP, 1, nullptr, nullptr);
    HWND cancel = WinCreateWindow(client, WC_BUTTON, "~Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 100,
                                  10, 80, 24, client, HWND_TOP, 2, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, action);
    ASSERT_TRUE(pumpUntil([&] { return widgetOf(action)->hasFocus(); }));

    WinEnableWindow(action, FALSE);
    pumpUntil([&] { return !widgetOf(action)->isEnabled(); });
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), action);
    EXPECT_FALSE(widgetOf(cancel)->hasFocus()) << "Cancel looks focused while keys go to the disabled button";
    EXPECT_FALSE(widgetOf(spare)->hasFocus());

    WinSetWindowText(action, "~Write");
    WinEnableWindow(action, TRUE);
    EXPECT_TRUE(pumpUntil([&] { return widgetOf(action)->hasFocus(); }))
        << "focus drawn on " << (QApplication::focusWidget() ? "another control" : "nothing");
}

}  // namespace
