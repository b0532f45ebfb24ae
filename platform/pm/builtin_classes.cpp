/*
 * Hands each row of one constant table to registerClass, so the frame, the controls and the
 * container's panes are known by class name. WinInitialize runs it under a once flag after the
 * back end and the desktop are up, so later threads that connect do not register the rows again.
 */
#include "platform/pm/builtin_classes.h"

#include "platform/pm/controls/button.h"
#include "platform/pm/controls/combo_box.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/entry_field.h"
#include "platform/pm/controls/list_box.h"
#include "platform/pm/controls/menu.h"
#include "platform/pm/controls/spin_button.h"
#include "platform/pm/controls/static.h"
#include "platform/pm/controls/value_set.h"
#include "platform/pm/frame.h"
#include "platform/pm/styles.h"
#include "platform/pm/window_classes.h"

namespace pm {

namespace {
struct BuiltinClass {
    PCSZ name;
    PFNWP proc;
    ULONG style;        // CS_*
    ULONG windowWords;  // bytes beyond QWL_USER
};

// The two container panes are separate classes that share one window procedure. The frame's row is
// the only one with a class style, and no row asks for extra window words.
constexpr BuiltinClass kBuiltinClasses[] = {
    {WC_FRAME, FrameWndProc, CS_FRAME, 0},
    {WC_TITLEBAR, TitleBarWndProc, 0, 0},
    {WC_STATIC, StaticWndProc, 0, 0},
    {WC_BUTTON, ButtonWndProc, 0, 0},
    {WC_MENU, MenuWndProc, 0, 0},
    {WC_ENTRYFIELD, EntryFieldWndProc, 0, 0},
    {WC_SPINBUTTON, SpinButtonWndProc, 0, 0},
    {WC_COMBOBOX, ComboBoxWndProc, 0, 0},
    {WC_LISTBOX, ListBoxWndProc, 0, 0},
    {WC_VALUESET, ValueSetWndProc, 0, 0},
    {WC_CONTAINER, ContainerWndProc, 0, 0},
    {WC_CNR_LEFTPANE, ContainerPaneWndProc, 0, 0},
    {WC_CNR_RIGHTPANE, ContainerPaneWndProc, 0, 0},
};
}  // namespace

void registerBuiltinClasses()
{
    for (const BuiltinClass& c : kBuiltinClasses)
        registerClass(c.name, c.proc, c.style, c.windowWords);
}

}  // namespace pm
