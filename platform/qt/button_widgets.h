// Buttons drawn with Qt's own buttons. A click is reported to the model,
// which decides the check state; the widget never changes it by itself.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelPushButton : public QPushButton {
public:
    ModelPushButton(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

private:
    bool hilited_ = false;  // BM_SETHILITE as last drawn
};

class ModelCheckBox : public QCheckBox {
public:
    ModelCheckBox(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

protected:
    void nextCheckState() override { }  // the model checks it
};

class ModelRadioButton : public QRadioButton {
public:
    ModelRadioButton(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

protected:
    void nextCheckState() override { }  // the model checks it, and unchecks the group
};

}  // namespace pmqt
