// OK in the Drives dialog: the rows written into drives.conf, which the
// program then uses at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "prefs/drive_rows.h"

enum class DrivesSaved {
    Written,    // drives.conf holds the rows and the drives are in use
    Unchanged,  // the rows are as the drives are: nothing was written
    Declined,   // the file has mistakes and the user chose not to write it
    Failed,     // `why` says what stopped it; nothing changed
};

struct DrivesSaveResult {
    DrivesSaved how = DrivesSaved::Failed;
    std::string why;       // for Failed, in words
    std::string path;      // drives.conf
    std::string written;   // the text written, for Written
};

// Asked before writing over a file that has mistakes; true to write.
using AskOverMistakes = std::function<bool(const std::vector<dos::drives::DriveProblem>& problems)>;

// The steps of OK: the file read again (it may have been edited meanwhile),
// the rows put into its text, the question when it has mistakes, the safe
// replacement, and the new drives put in place. `removedAny` says that the
// user removed a letter.
DrivesSaveResult SaveDriveRows(const std::vector<DriveRow>& rows, bool removedAny, const AskOverMistakes& ask);
