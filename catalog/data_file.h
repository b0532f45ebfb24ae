// The catalogue's data file: its reader, its writer and the small text
// helpers both use. The file is code page 437 text with CR LF line ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/pm/types.h"

struct SoftwareEntry;
struct EntrySortKeys;

// Keyword numbers: the index of each keyword in fileKeywords.
constexpr ULONG KEYWORD_VERSION = 1;
constexpr ULONG KEYWORD_DISKTYPES = 2;
constexpr ULONG KEYWORD_CLASSES = 3;
constexpr ULONG KEYWORD_SOFTWARETYPES = 4;
constexpr ULONG KEYWORD_BLANKS = 5;
constexpr ULONG KEYWORD_NUMENTRYS = 6;
constexpr ULONG KEYWORD_SOFTWARE = 7;  // written without "="
constexpr ULONG KEYWORD_LABEL = 8;     // recognised, accepted nowhere

// Reads the file into the definition tables and the details view. Only a
// missing file asks with message 1 for the default catalogue; one that is
// there but cannot be opened or read fails without a message (the caller
// says why, and must not write it). A damaged signature or VERSION line
// shows message 2, a version of another kind message 3. A count that does
// not fit its field, a number beyond 32 bits or a line longer than any the
// file can hold is a damaged file; so is anything the load would leave out
// and the next save so lose: a header that stops at a line before NUMENTRYS,
// lines after the last entry, text beyond a field's columns, a NUL byte. Only
// a file that ends in its header, or blank lines where it ends, still loads.
// FALSE when the load failed; the caller then says so; LastDataFileProblem
// tells what it was.
BOOL LoadCatalog(PCSZ path);

// How reading the file went, without a window or a message box.
enum class CatalogRead {
    Read,         // the definition tables and entryCount are the file's
    Missing,      // there is no such file
    Unreadable,   // there, but it cannot be opened or read
    NoSignature,  // the signature or VERSION line is damaged (message 2)
    OutOfDate,    // a VERSION of another kind (message 3)
    Damaged,      // anything else a readable file can have wrong
};

// Reads the file into the definition tables, entryCount and `entries`, which
// then holds entryCount entries allocated one by one for the caller (the
// strings, the keywords and the fixed tables must be loaded), and, when
// asked, `keys` each entry's first two sort key parts (for
// SortEntriesForView). On anything but Read, entries is empty, entryCount 0,
// and LastDataFileProblem says why.
CatalogRead ReadCatalogFile(PCSZ path, std::vector<SoftwareEntry*>& entries,
                            std::vector<EntrySortKeys>* keys = nullptr);
// The entries ReadCatalogFile read, into the view in one insertion; inOrder
// when SortEntriesForView has put them in the view's order. TRUE when they
// are in the view (entries is then empty); FALSE, every entry freed and
// entryCount 0, when the view cannot take them.
BOOL PutEntriesInView(PCSZ path, HWND view, std::vector<SoftwareEntry*>& entries, BOOL inOrder);

// How many pieces ReadCatalogFile reads a catalogue's entries in, each on a
// thread of its own: 0 (the program's) lets it choose by the number of
// entries and processors; any other number is the most it uses whatever the
// size, 1 reading the entries in turn. For tests that hold the two ways of
// reading against each other.
extern unsigned entryReadingPieces;
// How many pieces the last ReadCatalogFile read the entries in; 1 when it
// read them in turn (a small catalogue, or a file it could not hold still).
extern unsigned entryPiecesLastRead;

// Frees entries that ReadCatalogFile handed out and no record owns.
void FreeCatalogEntries(std::vector<SoftwareEntry*>& entries);

// Writes the catalogue, entries in the view's item order, to a new file
// beside path and puts it in path's place only when complete (see
// base::openReplacement for links, write protection and rewriting in place).
// 0 on success; 8 when it cannot be written (path is then as it was, unless
// rewriting it in place failed part-way); 9 when the records walked do not
// number entryCount (path is then also left as it was).
ULONG SaveCatalog(PCSZ path, HWND view);

// The keyword number (1 to 8) of a "%KEYWORD=value" line, or 0. The value
// after "=" goes into value, NUL-filled to size and always terminated (at
// most size - 1 characters); a line without "%" leaves value untouched.
ULONG ParseKeywordLine(PSZ line, PSZ value, ULONG size);

// Writes "%", the keyword and, except for SOFTWARE, "="; no line end.
BOOL WriteKeywordLine(ULONG number, std::FILE* file);

// Cuts text at its first LF.
void StripNewline(PSZ text);
// Removes trailing spaces (0x20 only).
void TrimTrailingBlanks(PSZ text);
// Appends spaces up to width characters; the buffer must hold width + 1.
void PadWithBlanks(PSZ text, ULONG width);
