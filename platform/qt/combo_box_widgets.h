// Drop-down combo boxes. The model's rectangle includes the drop-down list,
// so the widget is a transparent holder of that size with a QComboBox along
// its top line; only that line takes the pointer. A choice from Qt's list is
// reported as PMM_USERITEM and the box goes on showing the model's selection
// until the model has taken it.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "platform/qt/window_snapshot.h"

class QComboBox;
class QLabel;

namespace pmqt {

class ModelComboBox : public QWidget {
public:
    ModelComboBox(HWND hwnd, QWidget* parent);
    void sync();

    QComboBox& field() const { return *field_; }

    // Relates Qt's box to the label that names this control: Qt looks for a
    // label only among the box's own siblings, so one that is never shown
    // stands beside it with the label's text.
    void labelFieldAs(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chosen(int index);
    void showSelection(int selected);

    HWND hwnd_;
    QComboBox* field_;
    QLabel* fieldLabel_ = nullptr;    // see labelFieldAs
    std::vector<std::string> items_;  // the items as last drawn
    int applying_ = 0;                // > 0 while the model's state is applied: Qt's reports are ours
};

}  // namespace pmqt
