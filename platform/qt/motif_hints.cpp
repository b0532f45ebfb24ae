/*
 * Works out which functions and decorations a window manager should give a window, and writes them
 * to the X server as a property. motifHintsOf is a plain calculation on the snapshot, while
 * applyMotifHints does the X11 work and returns quietly where there is no X connection.
 */
#include "platform/qt/motif_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include "platform/pm/styles.h"
#include "platform/qt/frame_widget.h"

namespace pmqt {

namespace {

struct FlagBits {
    ULONG frameFlag;
    std::uint32_t function;
    std::uint32_t decoration;
};

// What each frame control lets the window manager offer and draw.
constexpr FlagBits kFrameControls[] = {
    {FCF_SYSMENU, motif::kFunctionClose, motif::kDecorationMenu},
    {FCF_MINBUTTON, motif::kFunctionMinimize, motif::kDecorationMinimize},
    {FCF_MAXBUTTON, motif::kFunctionMaximize, motif::kDecorationMaximize},
};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // The reply is allocated by xcb and must be released with free; a failed request gives a null
    // reply, and so XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

}  // namespace

MotifHints motifHintsOf(const WindowSnapshot& window)
{
    MotifHints hints;
    // Both fields are marked as valid, so that decorations left at 0 mean none rather than the
    // window manager's default.
    hints.flags = motif::kHintFunctions | motif::kHintDecorations;
    hints.functions = motif::kFunctionMove;
    // Windows that are not of kind Frame count as titled and, in the loop below, get all three
    // controls whatever their flags. A titled frame of fixed size with only a system menu ends
    // with functions 4 | 32 = 36 and decorations 2 | 8 | 16 = 26.
    const bool titled = window.kind != ViewKind::Frame || (window.frameFlags & FCF_TITLEBAR);
    if (titled)
        hints.decorations = motif::kDecorationBorder | motif::kDecorationTitle;
    for (const FlagBits& control : kFrameControls) {
        if (window.kind == ViewKind::Frame && !(window.frameFlags & control.frameFlag))
            continue;
        hints.functions |= control.function;
        if (titled)
            hints.decorations |= control.decoration;
    }
    if (userSizable(window)) {
        hints.functions |= motif::kFunctionResize;
        if (titled)
            hints.decorations |= motif::kDecorationResizeHandle;
    }
    return hints;
}

void applyMotifHints(QWidget& frame, const WindowSnapshot& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !frame.isWindow())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const MotifHints hints = motifHintsOf(window);
    // The property is sent as 5 items of 32 bits, read straight from the struct, so the number,
    // order and width of the fields in MotifHints must stay as they are.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(frame.winId()), atom, atom,
                        32, 5, &hints);
    // xcb buffers requests; without the flush the change could wait until something else is sent.
    xcb_flush(connection);
}

}  // namespace pmqt
