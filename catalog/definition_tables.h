// DefinitionTables: the names every code letter of an entry stands for. The
// user's disk types, piracy classes and software types, and three fixed
// tables; slot 0 of each is "Unknown" ("Modern" for the obsolete flag), and
// slots 1 to the count hold the definitions in list order.
#pragma once

#include <cstddef>

#include "platform/pm/types.h"

// A code letter is 'A' + slot: 'A' is slot 0, 'B' the first definition. '@'
// is never a code letter; as a drive letter it means "no drive".
constexpr char CODE_FIRST = 'A';
constexpr char NO_DRIVE = '@';

constexpr std::size_t DISKTYPE_NAME_SIZE = 16;      // up to 15 characters
constexpr std::size_t PIRACYCLASS_NAME_SIZE = 16;   // up to 15
constexpr std::size_t SOFTWARETYPE_NAME_SIZE = 32;  // up to 31
constexpr std::size_t FIXED_NAME_SIZE = 16;         // the fixed tables' slots

constexpr USHORT MAX_DISKTYPES = 16;
constexpr USHORT MAX_PIRACYCLASSES = 16;
constexpr USHORT MAX_SOFTWARETYPES = 32;
constexpr USHORT OS_NAME_COUNT = 4;          // slots 1 to 4
constexpr USHORT PROTECTION_NAME_COUNT = 3;  // slots 1 to 3
constexpr USHORT OBSOLETE_NAME_SLOTS = 2;    // slot 0 modern, slot 1 obsolete

constexpr std::size_t UNKNOWN_TEXT_SIZE = 15;  // loaded with a buffer of 15

struct DiskType {
    char name[DISKTYPE_NAME_SIZE];
    char sourceDrive;  // drive of the originals: NO_DRIVE or 'A' to 'Z'
    char targetDrive;  // drive that receives the copies, same encoding
    LONG blankStock;   // blank disks of this type in stock
};

struct DefinitionTables {
    DiskType diskTypes[MAX_DISKTYPES + 1];
    char piracyClasses[MAX_PIRACYCLASSES + 1][PIRACYCLASS_NAME_SIZE];
    char softwareTypes[MAX_SOFTWARETYPES + 1][SOFTWARETYPE_NAME_SIZE];
    char osNames[OS_NAME_COUNT + 1][FIXED_NAME_SIZE];
    char protectionNames[PROTECTION_NAME_COUNT + 1][FIXED_NAME_SIZE];
    // The protection names in slot order, as the entry dialog's spin button
    // takes them.
    PSZ protectionNameArray[PROTECTION_NAME_COUNT + 1];
    char obsoleteNames[OBSOLETE_NAME_SLOTS][FIXED_NAME_SIZE];
    USHORT diskTypeCount;
    USHORT piracyClassCount;
    USHORT softwareTypeCount;
};

extern DefinitionTables definitionTables;
extern char unknownText[UNKNOWN_TEXT_SIZE];  // string 9, "Unknown"

// Start-up filling: loads unknownText into slot 0 of the five tables that have
// one, sets the three counts to 0, loads the fixed tables and the protection
// name array. FALSE when a string cannot be loaded.
BOOL FillFixedDefinitionTables(HAB hab);

// The default catalogue: five disk types, eight piracy classes, seventeen
// software types, no drives, no stock, no entries, and catalogDirty set so
// that it is written on exit. FALSE when a string cannot be loaded.
BOOL BuildDefaultCatalog(HAB hab);

// The empty catalogue: no definitions and no entries; every list then holds
// only "Unknown".
void BuildEmptyCatalog();

// The name a code letter stands for in each table. A letter below 'A' or past
// the table's last slot (only a hand-edited data file holds one) shows
// unknownText; a slot above the count shows whatever it holds.
PCSZ DiskTypeName(char code);
PCSZ PiracyClassName(char code);
PCSZ SoftwareTypeName(char code);
PCSZ OsName(char code);
PCSZ ProtectionName(char code);
PCSZ ObsoleteName(char code);
