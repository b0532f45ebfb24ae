// The box after start-up that says what is wrong with drives.conf, which
// standard error alone would keep from a program started from the desktop,
// and offers Settings > Drives to mend it.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/drives/drive_config.h"

// The box's text for these problems: one line each, with its line number.
std::string DriveProblemsText(const std::vector<dos::drives::DriveProblem>& problems);

// Shows the box when the drives in use came with problems; Yes opens
// Settings > Drives. Nothing when there are none.
void OfferDriveProblems();
