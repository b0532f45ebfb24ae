#include "platform/qt/appearance.h"

#include <QPalette>
#include <QWidget>

#include "platform/qt/font_mapping.h"

namespace pmqt {

namespace {

void applyFont(QWidget& widget, const std::string& font)
{
    // An empty or unreadable font of its own means the inherited one.
    auto parsed = pm::ParseFontNameSize(font);
    widget.setFont(parsed ? QtFont(*parsed) : QFont());
}

void applyColours(QWidget& widget, const WindowSnapshot& window)
{
    QPalette palette;  // resolves only the roles set below; the rest is inherited
    if (window.foreground) {
        QColor c = colorFromRgb(*window.foreground);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, c);
    }
    if (window.background) {
        QColor c = colorFromRgb(*window.background);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, c);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(window.background.has_value());
}

}  // namespace

QColor colorFromRgb(ULONG rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void applyAppearance(QWidget& widget, const WindowSnapshot& window)
{
    applyFont(widget, window.font);
    applyColours(widget, window);
}

}  // namespace pmqt
