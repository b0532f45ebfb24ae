// The Motif window-manager hints (_MOTIF_WM_HINTS) of a frame: which
// functions a window manager offers and which decorations it draws, exactly
// as the frame's flags allow. Qt's own always offer sizing, even for a
// dialog of fixed size.
#pragma once

#include <cstdint>

#include "platform/qt/window_snapshot.h"

class QWidget;

namespace pmqt {

struct MotifHints {
    std::uint32_t flags = 0;  // which of the fields below count
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;
    friend bool operator==(const MotifHints&, const MotifHints&) = default;
};

// The field bits, as the Motif window manager defines them.
namespace motif {
constexpr std::uint32_t kHintFunctions = 1u << 0;
constexpr std::uint32_t kHintDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimize = 1u << 3;
constexpr std::uint32_t kFunctionMaximize = 1u << 4;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimize = 1u << 5;
constexpr std::uint32_t kDecorationMaximize = 1u << 6;
}  // namespace motif

// The hints for a top-level window: its frame's title bar, system menu,
// minimise and maximise buttons and sizing border; a window without a title
// bar gets no decorations.
MotifHints motifHintsOf(const WindowSnapshot& window);

// Puts the hints on the window's native window where the display is an X
// server; elsewhere (Wayland, offscreen) there is nothing to set.
void applyMotifHints(QWidget& frame, const WindowSnapshot& window);

}  // namespace pmqt
