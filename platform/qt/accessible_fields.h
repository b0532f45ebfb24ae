// What a screen reader hears of the controls whose Qt widget tells it
// something else than is shown: a spin button's value, a combo box's label,
// a picture's name and the text laid over it.
#pragma once

#include <QAccessibleWidget>

#include "platform/pm/types.h"

class QComboBox;
class QLabel;

namespace pmqt {

class ModelSpinButton;

// The shown text, and for a number its value and limits.
class AccessibleSpinButton : public QAccessibleWidget,
                             public QAccessibleValueInterface,
                             public QAccessibleTextInterface {
public:
    explicit AccessibleSpinButton(ModelSpinButton* spin);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override { }  // only the arrows change it
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* startOffset, int* endOffset) const override;

private:
    QString shown() const;
    HWND hwnd() const;
};

// Qt's box of a drop-down combo box: named by its label, its value the item shown.
class AccessibleComboField : public QAccessibleWidget {
public:
    explicit AccessibleComboField(QComboBox* box);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* box() const;
};

// A picture: named after what it shows; the texts laid over it describe it.
class AccessiblePicture : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit AccessiblePicture(QLabel* label);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;
};

}  // namespace pmqt
