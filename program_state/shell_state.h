// The process-wide values the shell creates at start-up and the other parts
// of the program use.
#pragma once

#include "platform/pm/types.h"

constexpr LONG kAppNameSize = 32;
constexpr LONG kFileVersionSize = 15;
constexpr LONG kFileSignatureSize = 32;
constexpr LONG kDataFilePathSize = 260;
constexpr LONG kFileKeywordSize = 16;
constexpr int kFileKeywordCount = 8;

extern HAB hab;
extern HMQ hmq;
extern char appName[kAppNameSize];
extern char fileVersion[kFileVersionSize];
extern char fileSignature[kFileSignatureSize];
extern char dataFilePath[kDataFilePathSize];
extern char fileKeywords[kFileKeywordCount + 1][kFileKeywordSize];  // 1 to 8; slot 0 unused
extern BYTE floppyCount;
extern HPOINTER appPointer;
extern HEV stopEvent;
extern HWND mainFrame;
extern HWND mainClient;
extern HWND detailsView;
extern HWND descriptionPane;
extern HWND helpInstance;
