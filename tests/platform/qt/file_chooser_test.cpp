// The file dialog drawn with Qt's own file chooser: it opens as the kind of
// choice the model asks for, in the folder of the model's path,
// works its own keys, and the path the user accepts comes back to the model.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/qt/file_chooser.h"
#include "tests/platform/qt/qt_session.h"

namespace {

using pmqt::ModelFileChooser;

// Each test hands run() a callback and WinFileDlg blocks until the dialog ends. Meanwhile a timer
// looks among the top-level widgets for the visible chooser and passes it to that callback, which
// reads its state and sends keys. What the callback saw travels out through captured locals, since
// the chooser is used only during the call. The outcome is read from the FILEDLG that run()
// returns.
ModelFileChooser* shownChooser()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chooser = dynamic_cast<ModelFileChooser*>(w); chooser && chooser->isVisible())
            return chooser;
    return nullptr;
}

class FileChooser : public qt_testing::QtSession {
protected:
    std::string folder;

    void SetUp() override
    {
        // The base session comes first, since the fixture's own setup builds on it.
        QtSession::SetUp();
        // mkdtemp replaces the X's in place, so this has to be a writable array rather than a
        // pointer to a literal.
        char pattern[] = "/tmp/brinekeg-chooser-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directory(folder + "/copies");
        std::ofstream(folder + "/disk-1.img") << "1";
        // The open test types this name, and ExistingFile mode accepts only a file that is there.
        std::ofstream(folder + "/disk-2.img") << "2";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the dialog from `start` while `user` acts on the chooser once it shows.
    FILEDLG run(ULONG kind, const std::string& start, const std::function<void(ModelFileChooser&)>& user)
    {
        FILEDLG fd{};
        fd.cbSize = sizeof fd;
        fd.fl = kind | FDS_CENTER;
        // Copying at most size - 1 bytes into the zeroed record leaves the last byte 0, so even a
        // path that is too long stays terminated.
        std::strncpy(fd.szFullFile, start.c_str(), sizeof fd.szFullFile - 1);
        QTimer poll;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ModelFileChooser* chooser = shownChooser();
            if (!chooser || acted)
                return;
            // Set before the callback runs: the timer keeps firing every 10 ms, and a tick
            // arriving while the callback works or the dialog closes must not act twice.
            acted = true;
            user(*chooser);
        });
        // Started before WinFileDlg because that call returns only once the dialog has ended; the
        // ticks arrive while it runs.
        poll.start(10);
        // The watchdog ends a dialog nobody closes.
        EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd), 0u);
        // Catches a dialog that ended without the callback ever seeing a visible chooser.
        EXPECT_TRUE(acted);
        return fd;
    }
};

void typeIntoFileName(ModelFileChooser& chooser, const QString& text)
{
    // Qt's own object name for the name field of its non-native file dialog.
    auto* field = chooser.findChild<QLineEdit*>("fileNameEdit");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
}

}  // namespace

TEST_F(FileChooser, AnImageToReadOpensInItsFolderAndEnterTakesTheNameTyped)
{
    QFileDialog::FileMode mode{};
    QFileDialog::AcceptMode accept{};
    QString directory;
    // The placeholder entry makes the later isEmpty() check mean something: had the callback not
    // run, the list would still hold one item.
    QStringList chosenAtOpening{"-"};
    FILEDLG fd = run(FDS_OPEN_DIALOG, folder + "/disk-1.img", [&](ModelFileChooser& chooser) {
        mode = chooser.fileMode();
        accept = chooser.acceptMode();
        directory = chooser.directory().absolutePath();
        chosenAtOpening = chooser.selectedFiles();
        // A bare name is resolved against the chooser's folder, so the record should come back
        // with folder + "/disk-2.img".
        typeIntoFileName(chooser, "disk-2.img");
    });
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(accept, QFileDialog::AcceptOpen);
    EXPECT_EQ(directory.toStdString(), folder);
    EXPECT_TRUE(chosenAtOpening.isEmpty()) << "nothing chosen for the user: what is typed counts";
    EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_EQ(std::string(fd.szFullFile), folder + "/disk-2.img");
}

TEST_F(FileChooser, AFolderIsChosenAsAFolderAndAFileToWriteMayBeNew)
{
    QFileDialog::FileMode folderMode{};
    FILEDLG folderChoice = run(FDS_FOLDER_DIALOG, folder, [&](ModelFileChooser& chooser) {
        folderMode = chooser.fileMode();
        typeIntoFileName(chooser, QString::fromStdString(folder + "/copies"));
    });
    EXPECT_EQ(folderMode, QFileDialog::Directory);
    EXPECT_EQ(std::string(folderChoice.szFullFile), folder + "/copies");

    QFileDialog::AcceptMode accept{};
    FILEDLG newFile = run(FDS_SAVEAS_DIALOG, folder + "/disk-1.img", [&](ModelFileChooser& chooser) {
        accept = chooser.acceptMode();
        // No such file exists in the folder, so this passes only if saving accepts new names.
        typeIntoFileName(chooser, "copy-of-disk-1.img");
    });
    EXPECT_EQ(accept, QFileDialog::AcceptSave);
    EXPECT_EQ(newFile.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_EQ(std::string(newFile.szFullFile), folder + "/copy-of-disk-1.img");
}

TEST_F(FileChooser, EscapeCancelsAndThePathStaysAsItWas)
{
    FILEDLG fd = run(FDS_OPEN_DIALOG, folder + "/disk-1.img", [&](ModelFileChooser& chooser) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the dialog itself, not to the name field.
        QApplication::sendEvent(&chooser, &escape);
    });
    EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL));
    EXPECT_EQ(std::string(fd.szFullFile), folder + "/disk-1.img");
}
