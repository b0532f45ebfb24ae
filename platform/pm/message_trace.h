// The message trace: one line on stderr for every message sent, posted and
// dispatched, with the window's class, the message's name and both
// parameters, so a fault in an order of messages can be read without a
// debugger. Off unless the environment variable BRINEKEG_TRACE_MESSAGES is
// set to something other than "" or "0" when the first message goes.
//
//   send     tid 1 hwnd 0x104 WC_BUTTON BM_SETCHECK mp1 0x1 mp2 0x0
#pragma once

#include <functional>
#include <string>

#include "platform/pm/types.h"

namespace pm {

enum class TraceEvent {
    Send,
    Post,
    Dispatch
};

// A message's name: "WM_CONTROL", "WM_USER+0x5" for the program's own, or
// its number in hex.
std::string messageName(ULONG msg);
// A class's name: "WC_BUTTON" for a built-in class, else as registered.
std::string className(PCSZ registeredName);
// The trace line for one message (without the line end).
std::string traceLine(TraceEvent event, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Writes the trace line when the trace is on; costs one test when it is off.
void traceMessage(TraceEvent event, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Tests take the lines instead of stderr; an empty function puts back what
// the environment chose.
void setMessageTraceSinkForTesting(std::function<void(const std::string&)> sink);

}  // namespace pm
