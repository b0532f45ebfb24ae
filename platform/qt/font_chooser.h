// The font dialog drawn with Qt's own font chooser. It opens on the model's
// family, style and size and keeps its own keys and clicks; when the user
// ends it, the choice and the button are posted to the model, which decides
// what the program gets.
#pragma once

#include <QFontDialog>

#include "platform/pm/dialogs/font_dialog.h"
#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelFontChooser : public QFontDialog {
public:
    explicit ModelFontChooser(HWND hwnd);
    void sync(const WindowSnapshot& window);

    // The choice as the model hears it: the family by its own name (without
    // Qt's foundry), weight, slant and size.
    static PmFontChoice ChoiceOf(const QFont& font);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(const WindowSnapshot& window);
    void addHelpButton();
    void showPreview(const WindowSnapshot& window);

    HWND hwnd_;
    bool opened_ = false;      // set up from the model once, before it is first shown
    bool helpButton_ = false;  // the model asked for a Help button
};

// Whether a widget is, or lies inside, a font chooser, which handles its own
// keys and focus.
bool IsFontChooserWidget(const QWidget* widget);

}  // namespace pmqt
