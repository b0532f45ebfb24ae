/*
 * Defines the process-wide handles, names and buffers that shell_state.h declares; each one stays
 * zero or empty until code assigns it.
 */
#include "program_state/shell_state.h"

HAB hab = 0;
HMQ hmq = 0;
char appName[kAppNameSize] = {};
char fileVersion[kFileVersionSize] = {};
char fileSignature[kFileSignatureSize] = {};
char dataFilePath[kDataFilePathSize] = {};
char fileKeywords[kFileKeywordCount + 1][kFileKeywordSize] = {};
BYTE floppyCount = 0;
HPOINTER appPointer = 0;
HEV stopEvent = 0;
HWND mainFrame = 0;
HWND mainClient = 0;
HWND detailsView = 0;
HWND descriptionPane = 0;
HWND helpInstance = 0;
