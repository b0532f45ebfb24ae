/*
 * Turns messages into readable lines and writes them to stderr or to a test's sink. traceMessage()
 * first asks traceOn(), so nothing is formatted while the trace is off. traceLine() then joins the
 * event, thread number, window class, message name and parameters, using the two name tables and
 * falling back to hex or the registered name. The sink is shared by all threads and guarded by
 * sinkMutex.
 */
#include "platform/pm/message_trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/pm/container.h"
#include "platform/pm/messages.h"
#include "platform/pm/styles.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {

struct Named {
    ULONG value;
    const char* name;
};

// The text comes from the constant's own spelling, so a name and its number cannot drift apart.
#define NAMED(m) {m, #m}
// Searched from the top, so if two entries had the same number the first would name both.
constexpr Named messageNames[] = {
    NAMED(WM_NULL), NAMED(WM_CREATE), NAMED(WM_DESTROY), NAMED(WM_ENABLE), NAMED(WM_SHOW),
    NAMED(WM_MOVE), NAMED(WM_SIZE), NAMED(WM_SETWINDOWPARAMS), NAMED(WM_QUERYWINDOWPARAMS),
    NAMED(WM_ACTIVATE), NAMED(WM_SETFOCUS), NAMED(WM_COMMAND), NAMED(WM_SYSCOMMAND),
    NAMED(WM_HELP), NAMED(WM_PAINT), NAMED(WM_TIMER), NAMED(WM_CLOSE), NAMED(WM_QUIT),
    NAMED(WM_CONTROL), NAMED(WM_INITDLG), NAMED(WM_CONTROLPOINTER), NAMED(WM_PRESPARAMCHANGED),
    NAMED(WM_MOUSEMOVE), NAMED(WM_BUTTON1DOWN), NAMED(WM_BUTTON1UP), NAMED(WM_BUTTON1DBLCLK),
    NAMED(WM_CHAR), NAMED(WM_USER),
    NAMED(BM_CLICK), NAMED(BM_QUERYCHECKINDEX), NAMED(BM_QUERYHILITE), NAMED(BM_SETHILITE),
    NAMED(BM_QUERYCHECK), NAMED(BM_SETCHECK), NAMED(BM_SETDEFAULT),
    NAMED(SM_SETHANDLE), NAMED(SM_QUERYHANDLE),
    NAMED(MM_INSERTITEM), NAMED(MM_DELETEITEM), NAMED(MM_QUERYITEM), NAMED(MM_QUERYITEMCOUNT),
    NAMED(MM_QUERYITEMTEXT), NAMED(MM_QUERYITEMATTR), NAMED(MM_SETITEMATTR), NAMED(MM_ISITEMVALID),
    NAMED(EM_QUERYCHANGED), NAMED(EM_QUERYSEL), NAMED(EM_SETSEL), NAMED(EM_SETTEXTLIMIT),
    NAMED(LM_QUERYITEMCOUNT), NAMED(LM_INSERTITEM), NAMED(LM_DELETEITEM), NAMED(LM_SELECTITEM),
    NAMED(LM_QUERYSELECTION), NAMED(LM_SETITEMTEXT), NAMED(LM_QUERYITEMTEXTLENGTH),
    NAMED(LM_QUERYITEMTEXT), NAMED(LM_DELETEALL),
    NAMED(SPBM_OVERRIDESETLIMITS), NAMED(SPBM_QUERYLIMITS), NAMED(SPBM_SETTEXTLIMIT),
    NAMED(SPBM_SPINUP), NAMED(SPBM_SPINDOWN), NAMED(SPBM_QUERYVALUE), NAMED(SPBM_SETARRAY),
    NAMED(SPBM_SETLIMITS), NAMED(SPBM_SETCURRENTVALUE),
    NAMED(VM_QUERYITEM), NAMED(VM_QUERYSELECTEDITEM), NAMED(VM_SELECTITEM), NAMED(VM_SETITEM),
    NAMED(HM_DISPLAY_HELP), NAMED(HM_HELP_CONTENTS), NAMED(HM_HELP_INDEX), NAMED(HM_KEYS_HELP),
    NAMED(HM_EXT_HELP), NAMED(HM_ERROR),
    NAMED(CM_ALLOCDETAILFIELDINFO), NAMED(CM_ALLOCRECORD), NAMED(CM_FREEDETAILFIELDINFO),
    NAMED(CM_FREERECORD), NAMED(CM_INSERTDETAILFIELDINFO), NAMED(CM_INSERTRECORD),
    NAMED(CM_INVALIDATERECORD), NAMED(CM_QUERYCNRINFO), NAMED(CM_QUERYRECORD),
    NAMED(CM_QUERYRECORDEMPHASIS), NAMED(CM_REMOVERECORD), NAMED(CM_SETCNRINFO),
    NAMED(CM_SETRECORDEMPHASIS), NAMED(CM_SORTRECORD), NAMED(CM_QUERYVIEWPORTRECT),
    // The layer's own: input reported by the drawing back end.
    NAMED(PMM_USERMOVE), NAMED(PMM_USERSIZE), NAMED(PMM_USERSTATE), NAMED(PMM_USERFOCUS),
    NAMED(PMM_USERCLICK), NAMED(PMM_MENUSELECT), NAMED(PMM_KEY), NAMED(PMM_USERSETSEL),
    NAMED(PMM_USERPASTE), NAMED(PMM_USERITEM), NAMED(PMM_USERSPIN), NAMED(PMM_USERSCROLL), NAMED(PMM_CNRSELECT),
    NAMED(PMM_CNROPEN), NAMED(PMM_CNRSPLITBAR),
};
#undef NAMED

struct NamedClass {
    PCSZ registered;
    const char* name;
};

// The registered names are compared by content, not by pointer, so a copy held in a window's class
// record matches too.
const NamedClass builtinClassNames[] = {
    {WC_FRAME, "WC_FRAME"},         {WC_COMBOBOX, "WC_COMBOBOX"},
    {WC_BUTTON, "WC_BUTTON"},       {WC_MENU, "WC_MENU"},
    {WC_STATIC, "WC_STATIC"},       {WC_ENTRYFIELD, "WC_ENTRYFIELD"},
    {WC_LISTBOX, "WC_LISTBOX"},     {WC_TITLEBAR, "WC_TITLEBAR"},
    {WC_SPINBUTTON, "WC_SPINBUTTON"}, {WC_CONTAINER, "WC_CONTAINER"},
    {WC_VALUESET, "WC_VALUESET"},   {WC_CNR_LEFTPANE, "WC_CNR_LEFTPANE"},
    {WC_CNR_RIGHTPANE, "WC_CNR_RIGHTPANE"},
};

const char* eventName(TraceEvent event)
{
    switch (event) {
    case TraceEvent::Send:
        return "send";
    case TraceEvent::Post:
        return "post";
    case TraceEvent::Dispatch:
        return "dispatch";
    }
    return "?";
}

// The buffer is large enough for 64 bits: "0x", 16 digits and the terminator take 19 of its 24
// characters.
std::string hex(std::uintptr_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Which thread, as a small number in the order threads first trace.
unsigned threadNumber()
{
    // The counter is shared and atomic, while each thread draws its own number once, on its first
    // traced line, and keeps it.
    static std::atomic<unsigned> next{1};
    thread_local const unsigned mine = next++;
    return mine;
}

// Unset, empty and exactly "0" mean off; any other text, even "no" or "00", turns the trace on.
bool traceChosenByEnvironment()
{
    const char* value = std::getenv("BRINEKEG_TRACE_MESSAGES");
    return value && *value && std::strcmp(value, "0") != 0;
}

std::mutex sinkMutex;
std::function<void(const std::string&)> testSink;
// Lets traceOn() learn whether a sink is set without taking sinkMutex for every message.
std::atomic<bool> testSinkSet{false};

bool traceOn()
{
    // Read once, at the first call; later changes to the environment have no effect. Relaxed order
    // is enough for the flag, since the sink itself is read under sinkMutex.
    static const bool fromEnvironment = traceChosenByEnvironment();
    return fromEnvironment || testSinkSet.load(std::memory_order_relaxed);
}

}  // namespace

// The table goes first, so WM_USER itself keeps its plain name. 0x1005 becomes "WM_USER+0x5", and
// 0x25, which is below WM_USER and not in the table, becomes "0x25".
std::string messageName(ULONG msg)
{
    for (const Named& named : messageNames) {
        if (named.value == msg)
            return named.name;
    }
    if (msg >= WM_USER)
        return "WM_USER+" + hex(msg - WM_USER);
    return hex(msg);
}

std::string className(PCSZ registeredName)
{
    if (!registeredName)
        return "?";
    for (const NamedClass& named : builtinClassNames) {
        if (std::strcmp(named.registered, registeredName) == 0)
            return named.name;
    }
    return registeredName;
}

// The class column shows "-" for window 0, "(no window)" for a handle that is no longer found and
// "?" for a window without a class.
std::string traceLine(TraceEvent event, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::string windowClass = "-";
    if (hwnd) {
        // The window record may be used only under this lock, so the class name is copied into the
        // string before the lock is released.
        WindowLockGuard lock(windowLock());
        const Window* w = findWindow(hwnd);
        windowClass = !w ? "(no window)" : w->windowClass ? className(w->windowClass->name.c_str()) : "?";
    }
    std::string line = eventName(event);
    // Pads the event to a fixed column: "dispatch" has 8 letters, which leaves one space after the
    // longest word.
    line.resize(9, ' ');
    line += "tid " + std::to_string(threadNumber()) + " hwnd " + hex(hwnd) + " " + windowClass + " " +
            messageName(msg) + " mp1 " + hex(mp1) + " mp2 " + hex(mp2);
    return line;
}

void traceMessage(TraceEvent event, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!traceOn())
        return;
    // Built before sinkMutex is taken, so the window lock and sinkMutex are not held together
    // here.
    const std::string line = traceLine(event, hwnd, msg, mp1, mp2);
    std::lock_guard<std::mutex> lock(sinkMutex);
    // The sink runs under sinkMutex, which keeps lines from different threads apart. It must not
    // send or post traced messages or replace the sink, as that would lock the mutex again on the
    // same thread. If the sink was removed after traceOn() answered, the line goes to stderr.
    if (testSink)
        testSink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Waits for a line being delivered on another thread, so once this returns the old sink is no
// longer called.
void setMessageTraceSinkForTesting(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    testSink = std::move(sink);
    testSinkSet = static_cast<bool>(testSink);
}

}  // namespace pm
