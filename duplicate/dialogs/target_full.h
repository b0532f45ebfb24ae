// A box of the copy run outside the message catalogue: the target's file
// system (or the user's quota there) is full. No format can help with that,
// so none is offered: the box says where, and the run goes back to Write.
#pragma once

// Shows the box over the progress dialog, with the drive's letter and what
// stands behind it (the image file, or the folder).
void ShowTargetFull(char targetDrive);
