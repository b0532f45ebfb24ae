// The file dialog drawn with Qt's own widget-based file chooser. It opens on
// the model's path and keeps its own keys and clicks; when the user ends it,
// the path and the button are posted to the model, which decides what the
// program gets.
#pragma once

#include <QFileDialog>

#include "platform/pm/dialogs/file_dialog.h"
#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelFileChooser : public QFileDialog {
public:
    explicit ModelFileChooser(HWND hwnd);
    void sync(const WindowSnapshot& window);

private:
    void open(const WindowSnapshot& window);

    HWND hwnd_;
    bool opened_ = false;  // set up from the model once, before it is first shown
};

// Whether a widget is, or lies inside, a file chooser, which handles its own
// keys and focus.
bool IsFileChooserWidget(const QWidget* widget);

}  // namespace pmqt
