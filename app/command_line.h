// The command line: GNU-style options, then the data file's path. Read before
// the display is opened, so that --help and --version work without one.
#pragma once

#include <cstdio>
#include <string>

enum class CommandLineAction {
    Run,          // start the program
    ShowHelp,     // usage on standard output, exit 0
    ShowVersion,  // name and version on standard output, exit 0
    ExportCsv,    // the catalogue as CSV, no display; exit 0, or 1 when it cannot be done
    Refuse,       // usage on standard error, exit 2
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    bool desktop = false;             // started from the desktop launcher
    const char* dataFile = nullptr;   // the first argument that is not an option; null if none
    const char* exportCsv = nullptr;  // where --export-csv writes ("-": standard output)
    std::string problem;              // why the command line is refused
};

// Options are recognised anywhere before "--"; every argument after it, and
// every argument that does not start with '-', is a file name. A lone "-" is
// a file name too. An option that takes a value takes the next argument,
// whatever it is, or what follows "=" in the same one.
CommandLine ParseCommandLine(int argc, char** argv);

// The usage text, one line per option.
void PrintUsage(std::FILE* to);
void PrintVersion(std::FILE* to);

// The folder of a desktop start's data file: $XDG_DATA_HOME/brinekeg
// (~/.local/share when unset or not absolute); empty when there is no home.
std::string DesktopDataFolder();
