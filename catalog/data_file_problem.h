// Why the data file could not be read or written, in words for standard
// error: the path, what was being done and the system's reason.
#pragma once

#include <string>

enum class DataFileTrouble {
    None,
    Unreadable,  // there, but cannot be opened or read: never to be replaced
    Damaged,     // read, but not a catalogue this program wrote
    NotSaved,    // a save failed
};

struct DataFileProblem {
    DataFileTrouble trouble = DataFileTrouble::None;
    std::string text;  // "<path>: <what>[: <system's reason>]"
};

// The problem of the last LoadCatalog or SaveCatalog; None after a success.
const DataFileProblem& LastDataFileProblem();

// Records the problem; the system's reason for error is added unless error is 0.
void SetDataFileProblem(DataFileTrouble trouble, const std::string& path, const std::string& what, int error);
void ClearDataFileProblem();
