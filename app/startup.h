// Start-up, the message loop and shutdown of the program.
#pragma once

#include "platform/pm/types.h"

// The program: starts up, runs the message loop until the main window asks to
// quit, shuts down. Returns the process exit status.
int RunBrinekeg(int argc, char** argv);

// Loads strings, tables, messages, settings, the pointer, the main window
// class and stopEvent, before any window exists.
BOOL LoadStartupResources();
// The part of it that reading the data file needs, and no display: the
// program's strings, the fixed definition tables and the file's keywords.
BOOL LoadCatalogueStrings();

// Beeps (100 Hz, 60 ms) and shuts down.
void AbortStartup();
// Releases the help instance, the pointer, the queue and the connection.
void ShutdownApp();
// Gives up the data file's instance lock, for an end that cannot shut down.
void ReleaseDataFile();

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitStartupFailed = 1;
constexpr int kExitBadArguments = 2;
