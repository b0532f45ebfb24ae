// The help window's text view: draws the lines the model laid out, the
// links underlined in the link colour and the current one marked, with a
// scroll bar while the page is longer than the view. The wheel, the scroll
// bar and clicks on links are reported to the model; it scrolls.
#pragma once

#include <QWidget>

#include "platform/pm/help/help_text_view.h"
#include "platform/qt/window_snapshot.h"

class QScrollBar;

namespace pmqt {

class ModelHelpText : public QWidget {
public:
    ModelHelpText(HWND hwnd, QWidget* parent);

    void sync(const WindowSnapshot& window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncAccessibleText(const QString& text);
    void placeScrollBar();
    void askTop(int top);
    QRect textArea() const;
    QRect lineRect(const pm::HelpTextLine& line) const;

    HWND hwnd_;
    pm::HelpTextSnapshot view_;
    QScrollBar* bar_;
    bool syncing_ = false;  // the bar moved to the model's top, not by the user
    int wheelRemainder_ = 0;  // eighths of a degree not yet scrolled
};

}  // namespace pmqt
