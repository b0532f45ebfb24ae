#include "platform/qt/file_chooser.h"

#include <QFileInfo>

#include "platform/pm/styles.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

QString pathOf(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

struct KindSetup {
    PmFileDialogKind kind;
    QFileDialog::FileMode mode;
    QFileDialog::AcceptMode accept;
};

constexpr KindSetup kSetups[] = {
    {PmFileDialogKind::OpenFile, QFileDialog::ExistingFile, QFileDialog::AcceptOpen},
    {PmFileDialogKind::SaveFile, QFileDialog::AnyFile, QFileDialog::AcceptSave},
    {PmFileDialogKind::Folder, QFileDialog::Directory, QFileDialog::AcceptOpen},
};

}  // namespace

ModelFileChooser::ModelFileChooser(HWND hwnd) : QFileDialog(nullptr), hwnd_(hwnd)
{
    // Qt's own chooser, so that tests and screenshots can drive it and it
    // is worked from the keyboard like the rest of the program.
    setOption(QFileDialog::DontUseNativeDialog);
    // The program asks before it writes over anything.
    setOption(QFileDialog::DontConfirmOverwrite);
    connect(this, &QDialog::accepted, this, [this] {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty())
            PmPostFileChoice(hwnd_, QFile::encodeName(chosen.front()).toStdString());
        PmPostFileDialogButton(hwnd_, chosen.isEmpty() ? DID_CANCEL : DID_OK);
    });
    connect(this, &QDialog::rejected, this, [this] { PmPostFileDialogButton(hwnd_, DID_CANCEL); });
}

void ModelFileChooser::sync(const WindowSnapshot& window)
{
    setWindowTitle(FromCp437(window.title));
    if (!opened_) {
        open(window);
        opened_ = true;
    }
}

void ModelFileChooser::open(const WindowSnapshot& window)
{
    for (const KindSetup& s : kSetups) {
        if (s.kind != window.fileChooser.kind)
            continue;
        setFileMode(s.mode);
        setAcceptMode(s.accept);
    }
    if (window.fileChooser.kind == PmFileDialogKind::Folder)
        setOption(QFileDialog::ShowDirsOnly);
    const QString path = pathOf(window.fileChooser.path);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (window.fileChooser.kind == PmFileDialogKind::Folder || info.isDir()) {
        setDirectory(path);
        return;
    }
    // Its folder only: a file chosen in the list when the folder's listing
    // comes stays chosen beside a name the user types, and the dialog would
    // give back both or the one not typed.
    setDirectory(info.absolutePath());
}

bool IsFileChooserWidget(const QWidget* widget)
{
    return widget && dynamic_cast<const ModelFileChooser*>(widget->window()) != nullptr;
}

}  // namespace pmqt
