// The help window's text view: a help page laid out in lines for the view's
// width, scrolled by the keys, the wheel and its scroll bar, with the page's
// links drawn in the text, one of them the current one. Tab and Shift+Tab
// go from link to link; Enter or a click follows one, which the view tells
// its owner with WM_CONTROL (id, HTN_FOLLOW) and the link's panel in mp2.
#pragma once

#include <vector>

#include "platform/pm/help/help_page.h"
#include "platform/pm/help/help_text_layout.h"
#include "platform/pm/window_record.h"

namespace pm {

constexpr PCSZ WC_HELPTEXT = "PmHelpText";

// The strip at the right that the drawing back end's scroll bar takes, and
// the room around the text, in pixels.
constexpr LONG helpTextScrollBarWidth = 16;
constexpr LONG helpTextMargin = 6;

// Messages the view answers (private to the layer).
constexpr ULONG HTM_SETPAGE = 0x0E80;    // mp1 const HelpPage*, mp2 the top to scroll to (pixels)
constexpr ULONG HTM_QUERYTOP = 0x0E81;   // -> how far the page is scrolled (pixels from its top)
constexpr ULONG HTM_SETTOP = 0x0E82;     // mp1 the top; kept within the page
constexpr ULONG HTM_QUERYLINK = 0x0E83;  // -> the index of the current link (SHORT), -1 when none
constexpr ULONG HTM_SETLINK = 0x0E84;    // mp1 a link's index (-1: none); scrolls it into view
constexpr ULONG HTM_QUERYMAXTOP = 0x0E85;  // -> the top that shows the end of the page
// Notification code of WM_CONTROL: the user followed a link.
constexpr USHORT HTN_FOLLOW = 1;

struct HelpTextState : ControlState {
    HelpPage page;               // what is shown
    HelpTextLayout layout;       // page laid out for the view's width
    std::vector<USHORT> panels;  // the panel of each link
    LONG top = 0;                // pixels of the page scrolled off above the view
    SHORT currentLink = -1;      // the link Enter follows; -1 none
    LONG laidOutWidth = -1;      // the text width layout was made for
};

// What a drawing back end needs to draw the view, copied under the lock.
struct HelpTextSnapshot {
    HelpTextLayout layout;
    LONG top = 0;
    LONG maxTop = 0;        // the largest top there is
    LONG viewHeight = 0;    // the height the text is seen in
    SHORT currentLink = -1;
    bool focused = false;
};
HelpTextSnapshot helpTextSnapshotOf(HWND hwnd);

MRESULT HelpTextWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Registers WC_HELPTEXT on the calling thread's anchor block; once is enough.
void registerHelpTextClass();

}  // namespace pm
