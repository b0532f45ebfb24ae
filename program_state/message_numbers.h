// The numbers of the messages in the MessageCatalogue, by name. Callers say
// ShowMessage(MSG_SAVE_ERROR, ...), never a bare number; the numbers are
// fixed by the string table (caption 100 + n, text 150 + n).
#pragma once

#include "platform/pm/types.h"

enum MessageNumber : ULONG {
    MSG_NO_DATA_FILE = 1,           // "Cannot find software data file.  Should we use default booty?"
    MSG_DATA_FILE_CORRUPTED = 2,    // "Software data file corrupted!  We've sprung a leak!"
    MSG_VERSION_OUT_OF_DATE = 3,    // "Treasure chest version out of date!"
    MSG_DISK_ERROR = 4,             // "Disk error." (not shown)
    MSG_NOT_ENOUGH_BLANKS = 5,      // not shown
    MSG_CONFIRM_DELETE_ENTRY = 6,   // "Should this software walk the plank?"
    MSG_NO_ROOM = 7,                // "No room for new cargo!"
    MSG_SAVE_ERROR = 8,             // "Can't put in to port.  Save error.  Abort exit?"
    MSG_ENTRY_COUNT_MISMATCH = 9,   // "Mismatched number of software items."
    MSG_CONFIRM_DELETE_SOFTWARE_TYPE = 10,
    MSG_CONFIRM_DELETE_PIRACY_CLASS = 11,
    MSG_CONFIRM_DELETE_DISK_TYPE = 12,
    MSG_NO_HELP = 13,               // "Maps and compass fell into water!  No help available!!"
    MSG_NO_PLUNDERKIT = 14,         // not shown
    MSG_NO_PRINT = 15,              // "Print function not available in this version!"
    MSG_CANNOT_PIRATE_FORMAT = 16,  // "This software is on a format which we cannot pirate!"
    MSG_UNDEFINED_ERROR = 17,       // "Undefined error." (Pirate with nothing selected)
    MSG_MEMORY_ERROR = 18,          // not shown
    MSG_INSERT_ORIGINAL = 19,       // status line; the source drive letter is written in
    MSG_INSERT_BLANK = 20,          // status line; the target drive letter is written in
    MSG_READING = 21,               // caption "Reading...", text: read error
    MSG_WRITING = 22,               // caption "Writing...", text: write error
    MSG_WRITE_PROTECTED = 23,       // "This disk is write protected."
    MSG_FORMATTING = 24,            // caption "Formatting..."
    MSG_PIRACY_COMPLETE = 25,       // "Software Piracy Complete!"
    MSG_OFFER_FORMAT = 26,          // "Cannot write to this disk.  Should I attempt to format the disk?"
    MSG_FORMAT_FAILED = 27,         // "Format failed!  Insert a different target disk and press "Write"."
    MSG_DRIVE_IN_USE = 28,          // "Cannot access drive.  It is locked or in use by another process."
    MSG_DRIVE_NOT_ACCESSIBLE = 29,  // not shown
    MSG_OFFER_DEDUCTION = 30,       // "Shall I deduct ye diskettes from blank disk booty?"
    MSG_STOCK_TOO_LOW = 31,         // "Blank disk cargo a bit weak.  Should we cast off anyway?"
};
