// List boxes drawn with a QListWidget that shows the model's items and
// selection. A click on an item is reported as PMM_USERITEM (a double click
// with mp2 1); Qt never selects by itself.
#pragma once

#include <string>
#include <vector>

#include <QListWidget>

#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelListBox : public QListWidget {
public:
    ModelListBox(HWND hwnd, QWidget* parent);
    void sync();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Click {
        Single,
        Double
    };
    void report(QMouseEvent* event, Click click);

    HWND hwnd_;
    std::vector<std::string> items_;  // the items as last drawn
};

}  // namespace pmqt
