// SoftwareEntry: one catalogued package. The fields and their limits are the
// data model's; texts are NUL-terminated code page 437 strings, and the code
// letters are 'A' + a slot of their definition table.
//
// The five texts do not sit in fixed-width arrays: a loaded entry keeps them
// packed, each with its NUL, right behind the entry in the load's block, so
// the catalogue's memory is about what its texts hold. Each text field is an
// EntryText, which reads as the text it holds and is written through
// assignment, which keeps the field's limit. The first write to an entry
// gives it texts of its own, one buffer of fixed slots that it keeps for its
// life, so the texts an edited entry hands out stay where they are.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pm/types.h"

constexpr std::size_t ENTRY_NAME_SIZE = 32;     // up to 31 characters
constexpr std::size_t ENTRY_VERSION_SIZE = 16;  // up to 15
constexpr std::size_t ENTRY_COMMAND_SIZE = 32;  // install and run commands, up to 31
constexpr std::size_t ENTRY_COMMENT_SIZE = 81;  // up to 80

// The text fields, in the entry's order.
enum class EntryField : unsigned char { Name, Version, InstallCommand, RunCommand, Comment };
constexpr std::size_t ENTRY_TEXT_FIELDS = 5;

// Each field's buffer size (its limit and the NUL), and its slot in the
// texts an entry owns.
constexpr std::size_t kEntryTextSizes[ENTRY_TEXT_FIELDS] = {ENTRY_NAME_SIZE, ENTRY_VERSION_SIZE,
                                                            ENTRY_COMMAND_SIZE, ENTRY_COMMAND_SIZE,
                                                            ENTRY_COMMENT_SIZE};
constexpr std::size_t kEntryTextSlots[ENTRY_TEXT_FIELDS] = {
    0, ENTRY_NAME_SIZE, ENTRY_NAME_SIZE + ENTRY_VERSION_SIZE,
    ENTRY_NAME_SIZE + ENTRY_VERSION_SIZE + ENTRY_COMMAND_SIZE,
    ENTRY_NAME_SIZE + ENTRY_VERSION_SIZE + 2 * ENTRY_COMMAND_SIZE};
// All five at their limits with their NULs: the owned buffer, and the most
// a packed entry's texts take.
constexpr std::size_t ENTRY_TEXTS_SIZE = kEntryTextSlots[ENTRY_TEXT_FIELDS - 1] + ENTRY_COMMENT_SIZE;
static_assert(ENTRY_TEXTS_SIZE <= 255, "a text's start is one byte");

struct SoftwareEntry;

// One text field of its entry: reads as a NUL-terminated text of at most
// size - 1 characters. It holds only where its text starts among its entry's
// texts, so it exists only as a field of an entry: it is neither copied nor
// made on its own.
template <EntryField F>
class EntryText {
public:
    static constexpr std::size_t size = kEntryTextSizes[static_cast<std::size_t>(F)];

    operator const char*() const noexcept { return c_str(); }
    const char* c_str() const noexcept;

    // Takes at most size - 1 characters of text (nullptr is empty).
    EntryText& operator=(const char* text);
    EntryText& operator=(const EntryText& other) { return *this = other.c_str(); }

    // The field's own buffer of size bytes, to be written in place (a text
    // read back from a control); its entry's texts become its own first.
    // The text must end with a NUL within the buffer.
    char* Writable();

    // Replaces every `from` in the text by `to`, where the text lies: the
    // length stays, so a packed text can take it.
    void Replace(char from, char to) noexcept;

    EntryText(const EntryText&) = delete;

private:
    friend struct SoftwareEntry;
    friend class EntryCarver;
    EntryText() noexcept = default;

    const SoftwareEntry& Owner() const noexcept;
    SoftwareEntry& Owner() noexcept;

    unsigned char start_ = 0;  // where the text starts among the entry's texts
};

// Where an entry's texts are.
enum class EntryTexts : unsigned char {
    None,    // all empty: a new entry
    Packed,  // behind the entry, in the block of the load that made it
    Own,     // its own buffer of fixed slots, kept for the entry's life
};

struct SoftwareEntry {
    EntryText<EntryField::Name> name;
    EntryText<EntryField::Version> version;
    EntryText<EntryField::InstallCommand> installCommand;  // "Install:" in the entry dialog
    EntryText<EntryField::RunCommand> runCommand;          // "Run:"
    char diskType = 0;                                     // code letter into diskTypes
    char piracyClass = 0;                                  // into piracyClasses
    char softwareType = 0;                                 // into softwareTypes
    char nativeOs = 0;                                     // into osNames
    LONG diskCount = 0;                                    // disks of the package; the entry dialog offers 0 to 99
    char protection = 0;                                   // into protectionNames
    char obsolete = 0;                                     // into obsoleteNames: 'A' modern, 'B' obsolete
    EntryText<EntryField::Comment> comment;
    // The texts' storage, for the fields above; read and write the fields.
    EntryTexts textsKind = EntryTexts::None;
    char* texts = nullptr;

    SoftwareEntry() noexcept = default;
    SoftwareEntry(const SoftwareEntry& other);
    SoftwareEntry& operator=(const SoftwareEntry& other);
    ~SoftwareEntry();

    // The start of the texts the fields' starts count from.
    const char* TextsBase() const noexcept;
    // Gives the entry texts of its own, with the texts it has; throws
    // std::bad_alloc without memory.
    void OwnTexts();

    // An entry is made alone with new, or behind others in a load's block
    // (entry_blocks.h); delete frees either kind.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* at) noexcept { return at; }
    static void operator delete(void* entry) noexcept;
    static void operator delete(void* entry, const std::nothrow_t&) noexcept;
};

// What the fields of an entry without texts read: every one empty. As long
// as the largest buffer and then some, since a field may be looked at
// through its whole width, eight bytes at a time.
alignas(8) inline constexpr char kNoTexts[ENTRY_TEXTS_SIZE + 16] = {};

// Each field's place in the entry, by which a field finds its entry.
constexpr std::size_t kEntryTextFieldOffsets[ENTRY_TEXT_FIELDS] = {0, 1, 2, 3, 14};
static_assert(offsetof(SoftwareEntry, name) == kEntryTextFieldOffsets[0]);
static_assert(offsetof(SoftwareEntry, version) == kEntryTextFieldOffsets[1]);
static_assert(offsetof(SoftwareEntry, installCommand) == kEntryTextFieldOffsets[2]);
static_assert(offsetof(SoftwareEntry, runCommand) == kEntryTextFieldOffsets[3]);
static_assert(offsetof(SoftwareEntry, comment) == kEntryTextFieldOffsets[4]);
static_assert(offsetof(SoftwareEntry, diskCount) == 8);
static_assert(sizeof(SoftwareEntry) == 24);
static_assert(sizeof(EntryText<EntryField::Name>) == 1);

template <EntryField F>
const SoftwareEntry& EntryText<F>::Owner() const noexcept
{
    return *reinterpret_cast<const SoftwareEntry*>(reinterpret_cast<const char*>(this) -
                                                   kEntryTextFieldOffsets[static_cast<std::size_t>(F)]);
}

template <EntryField F>
SoftwareEntry& EntryText<F>::Owner() noexcept
{
    return *reinterpret_cast<SoftwareEntry*>(reinterpret_cast<char*>(this) -
                                             kEntryTextFieldOffsets[static_cast<std::size_t>(F)]);
}

template <EntryField F>
const char* EntryText<F>::c_str() const noexcept
{
    return Owner().TextsBase() + start_;
}

template <EntryField F>
char* EntryText<F>::Writable()
{
    SoftwareEntry& e = Owner();
    e.OwnTexts();
    return e.texts + start_;
}

template <EntryField F>
EntryText<F>& EntryText<F>::operator=(const char* text)
{
    char* buffer = Writable();
    std::size_t n = 0;
    // The text may be this very field's, or another of the entry's: each
    // character is read before anything is written over it.
    for (; text && n < size - 1 && text[n] != '\0'; ++n) {
        buffer[n] = text[n];
    }
    buffer[n] = '\0';
    return *this;
}

template <EntryField F>
void EntryText<F>::Replace(char from, char to) noexcept
{
    SoftwareEntry& e = Owner();
    if (e.textsKind == EntryTexts::None) {
        return;  // no text: nothing to replace
    }
    for (char* c = e.texts + start_; *c != '\0'; ++c) {
        if (*c == from) {
            *c = to;
        }
    }
}

inline const char* SoftwareEntry::TextsBase() const noexcept
{
    return textsKind == EntryTexts::None ? kNoTexts : texts;
}

inline void SoftwareEntry::OwnTexts()
{
    if (textsKind == EntryTexts::Own) {
        return;
    }
    char* own = static_cast<char*>(std::calloc(1, ENTRY_TEXTS_SIZE));
    if (!own) {
        throw std::bad_alloc();
    }
    const char* from = TextsBase();
    unsigned char* const starts[ENTRY_TEXT_FIELDS] = {&name.start_, &version.start_, &installCommand.start_,
                                                       &runCommand.start_, &comment.start_};
    for (std::size_t f = 0; f < ENTRY_TEXT_FIELDS; ++f) {
        // A packed text keeps its limit, so it fits its slot.
        std::strcpy(own + kEntryTextSlots[f], from + *starts[f]);
        *starts[f] = static_cast<unsigned char>(kEntryTextSlots[f]);
    }
    // A packed entry's texts stay where they were, in its load's block, for
    // any record that still points at them until it is filled again.
    texts = own;
    textsKind = EntryTexts::Own;
}

inline SoftwareEntry::SoftwareEntry(const SoftwareEntry& other)
    : diskType(other.diskType),
      piracyClass(other.piracyClass),
      softwareType(other.softwareType),
      nativeOs(other.nativeOs),
      diskCount(other.diskCount),
      protection(other.protection),
      obsolete(other.obsolete)
{
    if (other.textsKind != EntryTexts::None) {
        name = other.name.c_str();
        version = other.version.c_str();
        installCommand = other.installCommand.c_str();
        runCommand = other.runCommand.c_str();
        comment = other.comment.c_str();
    }
}

inline SoftwareEntry& SoftwareEntry::operator=(const SoftwareEntry& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.textsKind != EntryTexts::None || textsKind != EntryTexts::None) {
        // Into the entry's own slots, which stay where they are.
        name = other.name.c_str();
        version = other.version.c_str();
        installCommand = other.installCommand.c_str();
        runCommand = other.runCommand.c_str();
        comment = other.comment.c_str();
    }
    diskType = other.diskType;
    piracyClass = other.piracyClass;
    softwareType = other.softwareType;
    nativeOs = other.nativeOs;
    diskCount = other.diskCount;
    protection = other.protection;
    obsolete = other.obsolete;
    return *this;
}

inline SoftwareEntry::~SoftwareEntry()
{
    if (textsKind == EntryTexts::Own) {
        std::free(texts);
    }
}
