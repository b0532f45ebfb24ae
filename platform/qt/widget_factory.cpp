/*
 * Chooses the Qt widget for a window by the kind in its snapshot, and later passes fresh snapshots
 * to that widget. createWidget() builds it and sets its focus policy and mouse tracking;
 * syncContent() casts it back to the type that was built and updates it. The two must agree on the
 * type for each kind, so a new kind with content needs a case in both. Panes of a container are
 * not built here: adoptedWidget() finds them in the container's view.
 */
#include "platform/qt/widget_factory.h"

#include <QGroupBox>
#include <QLabel>

#include "platform/qt/button_widgets.h"
#include "platform/qt/combo_box_widgets.h"
#include "platform/qt/container_view.h"
#include "platform/qt/entry_field_widgets.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/font_chooser.h"
#include "platform/qt/frame_widget.h"
#include "platform/qt/help_text_widgets.h"
#include "platform/qt/list_box_widgets.h"
#include "platform/qt/menu_bar_widget.h"
#include "platform/qt/spin_button_widgets.h"
#include "platform/qt/static_widgets.h"
#include "platform/qt/value_set_widgets.h"

namespace pmqt {

namespace {

// Makes the widget for a window inside another one. The result belongs to `parent` in Qt's sense
// and goes when the parent is deleted, except where nullptr says that nothing was made.
QWidget* createChild(const WindowSnapshot& window, QWidget* parent)
{
    switch (window.kind) {
    case ViewKind::TitleBar:
        return nullptr;
    case ViewKind::MenuBar:
        return new ModelMenuBar(window.hwnd, parent);
    case ViewKind::StaticText:
        return createTextLabel(parent);
    case ViewKind::GroupBox:
        return CreateGroupBox(parent);
    case ViewKind::Picture:
        return createPictureLabel(parent);
    case ViewKind::PushButton:
        return new ModelPushButton(window.hwnd, parent);
    case ViewKind::CheckBox:
        return new ModelCheckBox(window.hwnd, parent);
    case ViewKind::RadioButton:
        return new ModelRadioButton(window.hwnd, parent);
    case ViewKind::Container:
        return createContainerView(window.hwnd, parent);
    case ViewKind::EntryField:
        return new ModelEntryField(window.hwnd, parent);
    case ViewKind::SpinButton:
        return new ModelSpinButton(window.hwnd, parent);
    case ViewKind::ComboBox:
        return new ModelComboBox(window.hwnd, parent);
    case ViewKind::ListBox:
        return new ModelListBox(window.hwnd, parent);
    case ViewKind::ValueSet:
        return new ModelValueSet(window.hwnd, parent);
    case ViewKind::HelpText:
        return new ModelHelpText(window.hwnd, parent);
    case ViewKind::LeftPane:
    case ViewKind::RightPane:
        return nullptr;  // the container's view has them; the mirror adopts them
    case ViewKind::Frame:
    case ViewKind::FontDialog:
    case ViewKind::FileDialog:
    case ViewKind::Plain:
        // A frame inside another window and a window of unknown class get a bare widget, which
        // still gives their own children a parent to live in. The two dialog kinds are handled by
        // createWidget() before it comes here.
        break;
    }
    return new QWidget(parent);
}

// Keys go to the model's focus window, so Qt never moves the focus on a
// click or Tab by itself; buttons still say that they can take it.
Qt::FocusPolicy focusPolicyOf(ViewKind kind)
{
    switch (kind) {
    case ViewKind::PushButton:
    case ViewKind::CheckBox:
    case ViewKind::RadioButton:
    case ViewKind::EntryField:
    case ViewKind::SpinButton:
    case ViewKind::ComboBox:
    case ViewKind::ListBox:
    case ViewKind::ValueSet:
    case ViewKind::HelpText:
        // TabFocus leaves out focus by click, so pressing the mouse on one of these controls does
        // not move the focus by itself.
        return Qt::TabFocus;
    default:
        return Qt::NoFocus;
    }
}

}  // namespace

QWidget* adoptedWidget(const WindowSnapshot& window, QWidget& parent)
{
    // Only a container's view has widgets to lend. They stay the property of the view, so whoever
    // gets one must not delete it.
    auto* view = dynamic_cast<ContainerView*>(&parent);
    if (!view)
        return nullptr;
    if (window.kind == ViewKind::LeftPane)
        return &view->leftPane();
    if (window.kind == ViewKind::RightPane)
        return &view->rightPane();
    return nullptr;
}

QWidget* createWidget(const WindowSnapshot& window, QWidget* parent)
{
    QWidget* widget = nullptr;
    // The choosers are tested before topLevel because their kind alone decides: they take no
    // parent, and a plain top-level widget would not fit the casts in syncContent().
    if (window.kind == ViewKind::FontDialog)
        widget = new ModelFontChooser(window.hwnd);
    else if (window.kind == ViewKind::FileDialog)
        widget = new ModelFileChooser(window.hwnd);
    else
        widget = window.topLevel ? createTopLevel(window) : createChild(window, parent);
    // Title bars and panes end here, before anything is set on the widget.
    if (!widget)
        return nullptr;
    if (window.kind == ViewKind::FontDialog || window.kind == ViewKind::FileDialog)
        return widget;  // its own widgets keep their focus and tracking
    widget->setFocusPolicy(focusPolicyOf(window.kind));
    widget->setMouseTracking(true);  // the model hears every move, not only drags
    return widget;
}

// The casts below are unchecked: `widget` must have been made by createWidget() for the same kind
// and the same topLevel value. When a window's kind changes, its widget has to be replaced before
// this is called.
void syncContent(QWidget& widget, const WindowSnapshot& window)
{
    if (window.kind == ViewKind::FontDialog) {
        static_cast<ModelFontChooser&>(widget).sync(window);
        return;
    }
    if (window.kind == ViewKind::FileDialog) {
        static_cast<ModelFileChooser&>(widget).sync(window);
        return;
    }
    // This must come before the switch: createTopLevel() made this widget whatever the kind, so it
    // is not the control type that the casts below expect. Of these windows only a frame has
    // content to bring up to date.
    if (window.topLevel) {
        if (window.kind == ViewKind::Frame)
            syncFrame(widget, window);
        return;
    }
    switch (window.kind) {
    case ViewKind::MenuBar:
        static_cast<ModelMenuBar&>(widget).sync(window);
        break;
    case ViewKind::StaticText:
        syncTextLabel(static_cast<QLabel&>(widget), window);
        break;
    case ViewKind::GroupBox:
        syncGroupBox(static_cast<QGroupBox&>(widget), window);
        break;
    case ViewKind::Picture:
        syncPictureLabel(static_cast<QLabel&>(widget), window);
        break;
    case ViewKind::PushButton:
        static_cast<ModelPushButton&>(widget).sync(window);
        break;
    case ViewKind::CheckBox:
        static_cast<ModelCheckBox&>(widget).sync(window);
        break;
    case ViewKind::RadioButton:
        static_cast<ModelRadioButton&>(widget).sync(window);
        break;
    case ViewKind::Container:
        syncContainerView(widget);
        break;
    case ViewKind::EntryField:
        static_cast<ModelEntryField&>(widget).sync(window);
        break;
    case ViewKind::SpinButton:
        static_cast<ModelSpinButton&>(widget).sync(window);
        break;
    case ViewKind::ComboBox:
        // The combo box and the list box get no snapshot; they work from the window handle they
        // were given when made.
        static_cast<ModelComboBox&>(widget).sync();
        break;
    case ViewKind::ListBox:
        static_cast<ModelListBox&>(widget).sync();
        break;
    case ViewKind::ValueSet:
        static_cast<ModelValueSet&>(widget).sync(window);
        break;
    case ViewKind::HelpText:
        static_cast<ModelHelpText&>(widget).sync(window);
        break;
    // Plain windows and frames inside other windows have nothing to update beyond what the mirror
    // sets itself, such as position and visibility.
    default:
        break;
    }
}

}  // namespace pmqt
