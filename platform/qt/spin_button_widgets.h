// Spin buttons drawn with Qt's spin box frame and arrows around a read-only
// line that shows the model's text. An arrow (or the wheel) is reported as
// PMM_USERSPIN; the model steps and the new text is drawn. The arrows are
// enabled while the model's value can still move that way.
#pragma once

#include <QAbstractSpinBox>

#include "platform/pm/controls/spin_button.h"
#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelSpinButton : public QAbstractSpinBox {
public:
    ModelSpinButton(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

    // Qt's step: reported to the model, never applied here.
    void stepBy(int steps) override;

    // What is drawn: the field's text, whether it can be typed into, the arrows that work.
    QString shownText() const;
    bool fieldReadOnly() const;
    StepEnabled arrowsEnabled() const { return stepEnabled(); }

protected:
    StepEnabled stepEnabled() const override;

private:
    HWND hwnd_;
    pm::SpinRoom room_;  // whether the model's value can go up and down
};

}  // namespace pmqt
