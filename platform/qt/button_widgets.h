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
    void paintEvent(QPaintEvent* event) override;
};

// Where a radio button's circle is drawn: the style's place, moved to be
// centred on the letters of its text as drawn in the contents.
QRect indicatorCentredOnText(const QRect& indicator, const QRect& contents, const QFontMetrics& metrics,
                             const QString& text);

}  // namespace pmqt
