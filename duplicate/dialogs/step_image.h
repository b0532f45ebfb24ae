// "Image..." at the copy dialog's prompt: where the drive of the step is an
// image-file drive, the user picks the image file that stands for this disk.
// The pick lasts until the step is done or the dialog ends, so each disk of
// a package can come from an image of its own.
#pragma once

#include "duplicate/dialogs/copy_progress_state.h"

// Shows the button at a prompt of an image-file drive, hides it otherwise.
void ShowStepImageButton(HWND dialog, const CopyProgress& progress);
// The chooser for the step's drive, and its pick behind the drive.
void PickStepImage(HWND dialog, CopyProgress& progress);
// The step is over: the drive's own image is put back.
void EndStepImage(CopyProgress& progress);
