// Roles for the accessibility interface where Qt's own widget does not say
// what the window is: a frame reads as a window, a dialog frame as a dialog.
#pragma once

class QWidget;

namespace pmqt {

// Installs the roles once; Qt's widgets answer for everything else.
void InstallAccessibleRoles();

// Marks a top-level widget as a dialog (or not) for the reader.
void SetAccessibleDialog(QWidget& window, bool dialog);

}  // namespace pmqt
