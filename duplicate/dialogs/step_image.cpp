#include "duplicate/dialogs/step_image.h"

#include <cstring>

#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"

namespace {

// The drive the prompt is about: the source while reading, the target while writing.
char promptDrive(const CopyProgress& progress)
{
    if (progress.copyState == COPY_READ)
        return SourceDriveOf(*progress.job);
    if (progress.copyState == COPY_WRITE)
        return TargetDriveOf(*progress.job);
    return 0;
}

bool isImageDrive(char letter)
{
    DRIVEINFO info{};
    return letter && DosQueryDriveInfo(letter, &info) == NO_ERROR && info.imageFile;
}

}  // namespace

void ShowStepImageButton(HWND dialog, const CopyProgress& progress)
{
    const bool atPrompt = WinIsWindowEnabled(WinWindowFromID(dialog, DID_OK)) && !progress.closing;
    WinShowWindow(WinWindowFromID(dialog, PROGRESS_IMAGE), atPrompt && isImageDrive(promptDrive(progress)));
}

void PickStepImage(HWND dialog, CopyProgress& progress)
{
    const char letter = promptDrive(progress);
    if (!isImageDrive(letter))
        return;
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    // An original is read from an image that is there; a copy may go to a new one.
    fd.fl = FDS_CENTER | (progress.copyState == COPY_READ ? FDS_OPEN_DIALOG : FDS_SAVEAS_DIALOG);
    const bool lastPickHere = progress.pickedImageDrive == letter && !progress.pickedImage.empty();
    if (lastPickHere && progress.pickedImage.size() < sizeof fd.szFullFile)
        std::memcpy(fd.szFullFile, progress.pickedImage.c_str(), progress.pickedImage.size() + 1);
    if (!WinFileDlg(HWND_DESKTOP, dialog, &fd) || fd.lReturn != DID_OK)
        return;
    if (DosSetDriveImage(letter, fd.szFullFile) != NO_ERROR)
        return;
    progress.pickedImageDrive = letter;
    progress.pickedImage = fd.szFullFile;
}

void EndStepImage(CopyProgress& progress)
{
    if (!progress.pickedImageDrive)
        return;
    DosSetDriveImage(progress.pickedImageDrive, "");
    progress.pickedImageDrive = 0;
}
