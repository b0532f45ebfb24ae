// A copy of what drawing one window needs, taken from the model under
// windowLock() so that Qt is never called with the lock held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pm/controls/menu.h"
#include "platform/pm/dialogs/file_dialog.h"
#include "platform/pm/font_name_size.h"
#include "platform/pm/resources.h"
#include "platform/qt/geometry.h"

namespace pmqt {

// Which Qt widget shows a window.
enum class ViewKind {
    Frame,        // a top-level QWidget; its frame controls are children
    TitleBar,     // no widget: its text is the frame's title
    MenuBar,      // QMenuBar
    StaticText,   // QLabel
    GroupBox,     // QGroupBox
    Picture,      // QLabel with a pixmap (icons, bitmaps)
    PushButton,   // QPushButton
    CheckBox,     // QCheckBox
    RadioButton,  // QRadioButton
    Container,    // ContainerView: the details view with its two panes
    LeftPane,     // a container's record areas: the panes its view already has
    RightPane,
    EntryField,  // ModelEntryField (QLineEdit)
    SpinButton,  // ModelSpinButton (a spin box frame with arrows)
    ComboBox,    // ModelComboBox: a QComboBox along the top of the model's rectangle
    ListBox,     // ModelListBox (QListWidget)
    ValueSet,    // ModelValueSet: a grid of colour patches
    FontDialog,  // ModelFontChooser: a top-level QFontDialog
    HelpText,    // ModelHelpText: the help window's text view
    FileDialog,  // ModelFileChooser: a top-level QFileDialog
    Plain,       // QWidget: clients and classes without a widget of their own
};

// What a font dialog opens on.
struct FontChooserSnapshot {
    pm::FontFace face;    // "" family: none
    FIXED pointSize = 0;  // 16.16
    std::string preview;  // code page 437; empty: the chooser's own
    bool helpButton = false;
    LONG clrFore = 0;  // the sample's colour indices
    LONG clrBack = 0;
};

// What a file dialog opens on.
struct FileChooserSnapshot {
    PmFileDialogKind kind = PmFileDialogKind::OpenFile;
    std::string path;  // the file system's bytes; empty: the chooser's own start
};

struct WindowSnapshot {
    HWND hwnd = 0;
    HWND parent = 0;
    HWND owner = 0;
    bool topLevel = false;  // the parent is the desktop
    ViewKind kind = ViewKind::Plain;
    USHORT id = 0;
    ULONG style = 0;
    std::string text;   // code page 437
    PmRect rect;        // relative to the parent, origin bottom left
    LONG parentCy = 0;  // the parent's height (the screen's for top-levels)
    bool minimized = false;
    bool maximized = false;
    std::vector<HWND> children;  // topmost first

    // Its own presentation parameters; children inherit through Qt.
    std::string font;                 // "size.Face", empty when none of its own
    std::optional<ULONG> foreground;  // 0xRRGGBB
    std::optional<ULONG> background;

    // Frames.
    std::string title;  // the title bar's text, else the frame's own
    HPOINTER icon = 0;
    bool isDialog = false;
    ULONG frameFlags = 0;  // FCF_*: which frame controls the window manager draws

    // Buttons.
    USHORT check = 0;
    bool hilited = false;

    // Statics showing a picture.
    const ImageResource* picture = nullptr;
    LONG systemIcon = 0;  // SPTR_* of a system icon, 0 none

    // Menus.
    std::vector<pm::MenuItem> menuItems;

    // Font dialogs.
    FontChooserSnapshot fontChooser;

    // File dialogs.
    FileChooserSnapshot fileChooser;
};

// False when hwnd names no window (any more).
bool takeSnapshot(HWND hwnd, WindowSnapshot* snapshot);

// A window's children, topmost first; empty when it names no window.
std::vector<HWND> childrenOf(HWND hwnd);

// The kind of widget for a window, from its class and style.
ViewKind kindOf(const std::string& className, ULONG style);

}  // namespace pmqt
