// --export-csv: the catalogue written as CSV, without a display.
#pragma once

struct CommandLine;

// Reads the data file the command line names (as a run would: the file
// given, the desktop's, or PIRATE.DAT here) and writes its CSV. The exit
// status: 0; 2 when the output would overwrite a catalogue (the data file,
// the files beside it, any other), and nothing is written; or 1 with the
// reason on standard error. The program's resources must be bound.
int RunExportCsv(const CommandLine& line);
