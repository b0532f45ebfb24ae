// The core window services: anchor blocks, message queues, sending and
// posting, window classes, windows, their positions, texts and relations.
#pragma once

#include "platform/pm/messages.h"
#include "platform/pm/styles.h"
#include "platform/pm/types.h"

// Connection and message queue of the calling thread.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);  // 0: the default size
BOOL WinDestroyMsgQueue(HMQ hmq);
// Why the last WinInitialize failed (no display, ...), or "".
const char* PmInitializeFailureReason();

// Messages. Sending to a window of the calling thread calls its procedure;
// sending to another thread's window waits for that thread to handle it while
// still handling what is sent to the caller's own windows. Posting never blocks.
BOOL WinGetMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last);
constexpr ULONG PM_REMOVE = 0x0001;
constexpr ULONG PM_NOREMOVE = 0x0000;
BOOL WinPeekMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options);
MRESULT WinDispatchMsg(HAB hab, const QMSG* msg);
// The time (WinGetCurrentTime, clock.h) at which the message that the calling
// thread last took from its queue was posted: for a key, when it was typed.
ULONG WinQueryMsgTime(HAB hab);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts a key (WM_CHAR's parameters) for the window that has the focus when
// the message is taken from the queue, so that keys typed quickly each reach
// the window the previous ones moved the focus to. `fallback` takes it when
// no window of that queue has the focus then.
BOOL PmPostKey(HWND fallback, MPARAM mp1, MPARAM mp2);

// Classes and procedures.
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowWordBytes);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);  // returns the previous procedure
LONG WinQueryClassName(HWND hwnd, LONG bufferSize, char* buffer);

// What WM_CREATE carries in mp2 (mp1 is the control data).
struct CREATESTRUCT {
    const void* pPresParams;
    const void* pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};

// Creation and destruction. presParams, if given, points to a PRESPARAMS
// (presparams.h). A WM_CREATE answered with TRUE makes the creation fail.
HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND insertBehind, ULONG id, const void* controlData,
                     const void* presParams);
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* frameFlags, PCSZ clientClass, PCSZ title,
                        ULONG clientStyle, HMODULE resources, ULONG resourceId, HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);

// Relations.
HWND WinQueryWindow(HWND hwnd, LONG relation);
HWND WinWindowFromID(HWND parent, ULONG id);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
void* WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* value);
using HENUM = LHANDLE;
HENUM WinBeginEnumWindows(HWND parent);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);

// Position, size and state; coordinates have their origin at the bottom left
// of the parent.
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);  // (0, 0) to (cx, cy)
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
LONG WinQuerySysValue(HWND desktop, LONG index);

// Text.
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, char* buffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text);
ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferSize, char* buffer);

// Focus and activation.
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
HWND WinQueryActiveWindow(HWND desktop);
BOOL WinSetActiveWindow(HWND desktop, HWND hwnd);

// Mouse pointer.
BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
HPOINTER WinQueryPointer(HWND desktop);

// The alarm: the display's bell, for a key refused (a full field, a
// character that cannot be typed). `style` is WA_WARNING, WA_NOTE or WA_ERROR.
constexpr ULONG WA_WARNING = 0;
constexpr ULONG WA_NOTE = 1;
constexpr ULONG WA_ERROR = 2;
BOOL WinAlarm(HWND desktop, ULONG style);
