// The definition tables: start-up filling, the default and the empty
// catalogue, and the names behind code letters.
#include "catalog/definition_tables.h"

#include <cstring>

#include "catalog/catalog_state.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"

// Fills the shared definition tables from the program's string resources and turns an entry's code
// letters back into names. FillFixedDefinitionTables comes first, since it loads unknownText, the
// look-ups' fallback, and slot 0 of the tables; either builder then resets the user's definition
// counts and entryCount. The look-ups return pointers into these global tables, so refilling a
// slot also changes the text behind pointers handed out earlier.
DefinitionTables definitionTables;
char unknownText[UNKNOWN_TEXT_SIZE];

namespace {

// Loads string `id` of the program's own table into a slot; the buffer size
// given to the loader bounds the text (a definition keeps one character less
// than its slot could hold, as the data file's reader does).
bool LoadName(HAB hab, ULONG id, char* slot, LONG bufferSize)
{
    // The loader returns the text's length, so an empty string counts as a failure too.
    return WinLoadString(hab, NULLHANDLE, id, bufferSize, slot) > 0;
}

template <std::size_t Width>
void CopyName(char (&slot)[Width], PCSZ text)
{
    // strncpy adds no terminator when the text fills the slot, hence the explicit one below.
    std::strncpy(slot, text, Width - 1);
    slot[Width - 1] = '\0';
}

// The slot a code letter names, or -1 when the letter lies outside the table.
int SlotOf(char code, std::size_t slots)
{
    // 'C' gives slot 2 and '@' gives -1; the casts make a byte above 127 a large slot, which the
    // range check rejects.
    int slot = static_cast<unsigned char>(code) - static_cast<unsigned char>(CODE_FIRST);
    return slot >= 0 && static_cast<std::size_t>(slot) < slots ? slot : -1;
}

template <std::size_t Slots, std::size_t Width>
PCSZ NameIn(const char (&table)[Slots][Width], char code)
{
    int slot = SlotOf(code, Slots);
    return slot < 0 ? unknownText : table[slot];
}

}  // namespace

BOOL FillFixedDefinitionTables(HAB hab)
{
    DefinitionTables& t = definitionTables;
    // Must precede the copies below, which take slot 0 from unknownText.
    if (!LoadName(hab, STR_UNKNOWN, unknownText, UNKNOWN_TEXT_SIZE)) {
        return FALSE;
    }
    CopyName(t.diskTypes[0].name, unknownText);
    CopyName(t.piracyClasses[0], unknownText);
    CopyName(t.softwareTypes[0], unknownText);
    CopyName(t.osNames[0], unknownText);
    CopyName(t.protectionNames[0], unknownText);
    // "Unknown" never has drives, whatever the data file holds later.
    t.diskTypes[0].sourceDrive = NO_DRIVE;
    t.diskTypes[0].targetDrive = NO_DRIVE;

    t.softwareTypeCount = 0;
    t.diskTypeCount = 0;
    t.piracyClassCount = 0;

    for (USHORT i = 1; i <= OS_NAME_COUNT; ++i) {
        // String ids run consecutively from STR_OS_FIRST while slots start at 1, so slot 4 takes
        // STR_OS_FIRST + 3.
        if (!LoadName(hab, STR_OS_FIRST + i - 1, t.osNames[i], FIXED_NAME_SIZE - 1)) {
            return FALSE;
        }
    }
    // Slot 0 is a real value here, so this table gets no "Unknown".
    if (!LoadName(hab, STR_MODERN, t.obsoleteNames[0], FIXED_NAME_SIZE - 1) ||
        !LoadName(hab, STR_OBSOLETE, t.obsoleteNames[1], FIXED_NAME_SIZE - 1)) {
        return FALSE;
    }
    for (USHORT i = 1; i <= PROTECTION_NAME_COUNT; ++i) {
        if (!LoadName(hab, STR_PROTECTION_FIRST + i - 1, t.protectionNames[i], FIXED_NAME_SIZE - 1)) {
            return FALSE;
        }
    }
    // Starts at 0 so that "Unknown" is included; the pointers refer to the table's own slots.
    for (USHORT i = 0; i <= PROTECTION_NAME_COUNT; ++i) {
        t.protectionNameArray[i] = t.protectionNames[i];
    }
    return TRUE;
}

BOOL BuildDefaultCatalog(HAB hab)
{
    // Both ends of the id range are included, hence the + 1.
    constexpr USHORT diskTypes = STR_DISKTYPE_LAST - STR_DISKTYPE_FIRST + 1;
    constexpr USHORT piracyClasses = STR_PIRACYCLASS_LAST - STR_PIRACYCLASS_FIRST + 1;
    constexpr USHORT softwareTypes = STR_SOFTWARETYPE_LAST - STR_SOFTWARETYPE_FIRST + 1;
    // Each table has one slot more than its maximum, so a count equal to the maximum still fits.
    static_assert(diskTypes <= MAX_DISKTYPES && piracyClasses <= MAX_PIRACYCLASSES &&
                  softwareTypes <= MAX_SOFTWARETYPES);

    DefinitionTables& t = definitionTables;
    entryCount = 0;
    catalogDirty = 1;  // a new catalogue is written on exit

    for (USHORT i = 1; i <= diskTypes; ++i) {
        if (!LoadName(hab, STR_DISKTYPE_FIRST + i - 1, t.diskTypes[i].name, DISKTYPE_NAME_SIZE - 1)) {
            return FALSE;
        }
    }
    for (USHORT i = 0; i <= diskTypes; ++i) {
        t.diskTypes[i].sourceDrive = NO_DRIVE;
        t.diskTypes[i].targetDrive = NO_DRIVE;
    }
    for (USHORT i = 1; i <= piracyClasses; ++i) {
        if (!LoadName(hab, STR_PIRACYCLASS_FIRST + i - 1, t.piracyClasses[i], PIRACYCLASS_NAME_SIZE - 1)) {
            return FALSE;
        }
    }
    for (USHORT i = 1; i <= softwareTypes; ++i) {
        if (!LoadName(hab, STR_SOFTWARETYPE_FIRST + i - 1, t.softwareTypes[i], SOFTWARETYPE_NAME_SIZE - 1)) {
            return FALSE;
        }
    }
    // Covers every slot, including slot 0 and those above the new count.
    for (DiskType& slot : t.diskTypes) {
        slot.blankStock = 0;
    }
    // Set only once every name has loaded; an earlier return leaves the previous counts standing.
    t.diskTypeCount = diskTypes;
    t.piracyClassCount = piracyClasses;
    t.softwareTypeCount = softwareTypes;
    return TRUE;
}

void BuildEmptyCatalog()
{
    DefinitionTables& t = definitionTables;
    // Names and stock stay in their slots; only the zero counts mark them as unused.
    t.softwareTypeCount = 0;
    t.piracyClassCount = 0;
    t.diskTypeCount = 0;
    entryCount = 0;
    t.diskTypes[0].sourceDrive = NO_DRIVE;
    t.diskTypes[0].targetDrive = NO_DRIVE;
}

PCSZ DiskTypeName(char code)
{
    // Disk types are structs, not plain character arrays, so NameIn cannot take them; the + 1
    // counts slot 0.
    int slot = SlotOf(code, MAX_DISKTYPES + 1);
    return slot < 0 ? unknownText : definitionTables.diskTypes[slot].name;
}

PCSZ PiracyClassName(char code)
{
    return NameIn(definitionTables.piracyClasses, code);
}
PCSZ SoftwareTypeName(char code)
{
    return NameIn(definitionTables.softwareTypes, code);
}
PCSZ OsName(char code)
{
    return NameIn(definitionTables.osNames, code);
}
PCSZ ProtectionName(char code)
{
    return NameIn(definitionTables.protectionNames, code);
}
PCSZ ObsoleteName(char code)
{
    // 'A' and 'B' are the two valid letters; 'C' already yields unknownText.
    return NameIn(definitionTables.obsoleteNames, code);
}
