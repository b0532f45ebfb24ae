// The string table. Texts are code page 437 bytes: ½ is 0xAB and ¼ is 0xAC
// (the literals are split after them so that no hex escape swallows the
// next character). Two spaces after a full stop inside a message belong to it.
#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

namespace {

// Holds the texts the program shows or matches, each row pairing a numeric id with its text, and
// publishes them as one span. BrinekegResources places that span first in the resource module, so
// a text reaches the program by its id and not by its row. Ids come partly from the header's STR_
// names and partly from plain numbers, so a new number must be checked against both. The rows are
// constants, and nothing has to run before they can be read.
constexpr StringResource strings[] = {
    // Data-file keywords.
    {STR_KEY_VERSION, "VERSION"},
    {STR_KEY_DISKTYPES, "DISKTYPES"},
    {STR_KEY_CLASSES, "CLASSES"},
    {STR_KEY_SOFTWARETYPES, "SOFTWARETYPES"},
    {STR_KEY_BLANKS, "BLANKS"},
    {STR_KEY_NUMENTRYS, "NUMENTRYS"},
    {STR_KEY_SOFTWARE, "SOFTWARE"},
    {STR_KEY_LABEL, "LABEL"},

    {STR_UNKNOWN, "Unknown"},

    // Default disk types, 'B' to 'F'.
    {10, "3\xAB" "\" DD"},
    {11, "3\xAB" "\" HD"},
    {12, "5\xAC" "\" DD"},
    {13, "5\xAC" "\" HD"},
    {14, "CD-ROM"},

    // Default piracy classes, 'B' to 'I'.
    {16, "Admiral"},
    {17, "Captain"},
    {18, "Rental"},
    {19, "First Officer"},
    {20, "Commander"},
    {21, "Lieutennant"},
    {22, "Cabin Boy"},
    {23, "Landlover"},

    // Default software types, 'B' to 'R'.
    {24, "Action Game"},
    {25, "Adventure Game"},
    {26, "Board Game"},
    {27, "Card Game"},
    {28, "Data"},
    {29, "Database"},
    {30, "Device Driver"},
    {31, "Diagnostics"},
    {32, "Engineering/Scientific"},
    {33, "Graphics"},
    {34, "Operating System"},
    {35, "Programming Tools"},
    {36, "Spreadsheet"},
    {37, "Telecommunications"},
    {38, "Utility"},
    {39, "War Game"},
    {40, "Word Processor"},

    // Fixed tables: operating systems, modern/obsolete, protection.
    {51, "DOS"},
    {52, "Windows"},
    {53, "OS/2"},
    {54, "Other"},
    {STR_MODERN, "Modern"},
    {STR_OBSOLETE, "Obsolete"},
    {58, "None"},
    {59, "Protected"},
    {60, "Cracked"},

    {STR_APPNAME, "Brinekeg"},
    {STR_FILEVERSION, "1.10"},
    {STR_FILESIGNATURE, "BRINEKEG"},
    {STR_DATAFILE, "PIRATE.DAT"},

    // The filter line.
    {STR_FILTER_LABEL, "Filter"},
    {STR_FILTER_TITLE, "%s: %s of %s"},

    // Messages: caption 100 + n, then text 150 + n.
    {101, "ARRGH!"},
    {151, "Cannot find software data file.  Should we use default booty?"},
    {102, "ARRGH!"},
    {152, "Software data file corrupted!  We've sprung a leak!"},
    {103, "ARRGH!"},
    {153, "Treasure chest version out of date!"},
    {104, "Shivver me timbers!"},
    {154, "Disk error."},
    {105, "Avast!"},
    {155, "Ye haven't enough blank disks for this voyage!  Check your cargo."},
    {106, "Shivver me timbers!"},
    {156, "Should this software walk the plank?"},
    {107, "ARRGH!"},
    {157, "No room for new cargo!"},
    {108, "ARRGH!"},
    {158, "Can't put in to port.  Save error.  Abort exit?"},
    {109, "Mutiny!"},
    {159, "Mismatched number of software items."},
    {110, "Shivver me timbers!"},
    {160, "Do you really want to court martial this software type?"},
    {111, "Shivver me timbers!"},
    {161, "Do you really want to court martial this piracy class?"},
    {112, "Shivver me timbers!"},
    {162, "Do you really want to court martial this disk type?"},
    {113, "ARRGH!"},
    {163, "Maps and compass fell into water!  No help available!!"},
    {114, "ARRGH!"},
    {164, "Plunderkit not available in this version!  Do your own dirty work!"},
    {115, "Avast!"},
    {165, "Print function not available in this version!"},
    {116, "Avast!"},
    {166, "This software is on a format which we cannot pirate!"},
    {117, "ARRGH!!"},
    {167, "Undefined error."},
    {118, "Shivver me timbers!"},
    {168, "Memory error.  We need a larger ship!"},
    {119, "Yo ho ho!"},
    {169, "Insert original disk into drive  :"},
    {120, "Ship Ahoy!"},
    {170, "Insert a blank formatted diskette into drive  :"},
    {121, "Reading..."},
    {171, "Read error!  Press \"Read\" to try again."},
    {122, "Writing..."},
    {172, "Write error!  Press \"Write\" to try again."},
    {123, "ARRGH!"},
    {173, "This disk is write protected."},
    {124, "Formatting..."},
    {174, "This disk is not formatted."},
    {125, "Yo Ho Ho!"},
    {175, "Software Piracy Complete!"},
    {126, "ARRGH!!"},
    {176, "Cannot write to this disk.  Should I attempt to format the disk?"},
    {127, "Blow me down!"},
    {177, "Format failed!  Insert a different target disk and press \"Write\"."},
    {128, "Avast!"},
    {178, "Cannot access drive.  It is locked or in use by another process."},
    {129, "ARRGH"},
    {179, "The disk drive defined for this software is not currently accessible."},
    {130, "Ship Ahoy!"},
    {180, "Shall I deduct ye diskettes from blank disk booty?"},
    {131, "Avast!"},
    {181, "Blank disk cargo a bit weak.  Should we cast off anyway?"},
};

}  // namespace

// The span only points at the array above and copies no text; this is valid because the array has
// static storage and lasts as long as the program. Its length comes from the array type, so a new
// row needs no count updated. A const at namespace scope is private to its file by default, and
// the extern declaration in resource_script.h is what lets resource_module.cpp link to it.
// constinit makes the compiler refuse an initialiser that would have to run at start-up, so code
// in other files can't see the span before it is set.
constinit const std::span<const StringResource> brinekegStrings{strings};
