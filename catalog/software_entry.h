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
// life, so the texts an edited entry hands out stay where they are; its
// packed texts stay as they were too, for a record that still points at them
// until it is filled again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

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

struct SoftwareEntry;

// One text field of its entry: reads as a NUL-terminated text of at most
// size - 1 characters. It holds nothing itself, taking no room in the entry:
// its text is found from the entry, so it exists only as a field of an
// entry, neither copied nor made on its own.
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
    EntryText() noexcept = default;

    const SoftwareEntry& Owner() const noexcept;
    SoftwareEntry& Owner() noexcept;
};

// Where an entry's texts are.
enum class EntryTexts : unsigned char {
    None,    // all empty: a new entry
    Packed,  // right behind the entry, in the block of the load that made it
    Own,     // its own buffer of fixed slots, kept for the entry's life
};

// The buffers of the entries with texts of their own, by entry: few (the
// entries added or changed in a run), and kept beside them rather than in
// every entry. Never destroyed: an entry may still be freed while the
// process ends.
struct OwnEntryTexts {
    std::mutex lock;
    std::unordered_map<const SoftwareEntry*, char*> buffers;
};
inline OwnEntryTexts& OwnTextsOfEntries()
{
    static auto* table = new OwnEntryTexts;
    return *table;
}

struct SoftwareEntry {
    [[no_unique_address]] EntryText<EntryField::Name> name;
    [[no_unique_address]] EntryText<EntryField::Version> version;
    [[no_unique_address]] EntryText<EntryField::InstallCommand> installCommand;  // "Install:" in the entry dialog
    [[no_unique_address]] EntryText<EntryField::RunCommand> runCommand;          // "Run:"
    char diskType = 0;      // code letter into diskTypes
    char piracyClass = 0;   // into piracyClasses
    char softwareType = 0;  // into softwareTypes
    char nativeOs = 0;      // into osNames
    LONG diskCount = 0;     // disks of the package; the entry dialog offers 0 to 99
    char protection = 0;    // into protectionNames
    char obsolete = 0;      // into obsoleteNames: 'A' modern, 'B' obsolete
    [[no_unique_address]] EntryText<EntryField::Comment> comment;
    // Where the texts are, for the fields above; read and write the fields.
    EntryTexts textsKind = EntryTexts::None;

    SoftwareEntry() noexcept = default;
    SoftwareEntry(const SoftwareEntry& other);
    SoftwareEntry& operator=(const SoftwareEntry& other);
    ~SoftwareEntry();

    // The text of field f. Packed, the texts follow one another, each after
    // the NUL of the one before; owned, each is in its slot.
    const char* TextOf(EntryField f) const noexcept;
    // All five, in field order, found in one walk: for whoever reads them
    // all (the filter, the view's rows); with their lengths, for the writer.
    std::array<const char*, ENTRY_TEXT_FIELDS> TextsInOrder() const noexcept;
    std::array<std::string_view, ENTRY_TEXT_FIELDS> TextViews() const noexcept;
    // Gives the entry texts of its own, with the texts it has; throws
    // std::bad_alloc without memory.
    void OwnTexts();
    // The slot of field f in the entry's own texts.
    char* OwnSlotOf(EntryField f);

    // An entry is made alone with new, or behind others in a load's block
    // (entry_blocks.h); delete frees either kind.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* at) noexcept { return at; }
    static void operator delete(void* entry) noexcept;
    static void operator delete(void* entry, const std::nothrow_t&) noexcept;
};

// The fields take no room: each lies where the entry starts, by which it
// finds its entry.
static_assert(offsetof(SoftwareEntry, name) == 0 && offsetof(SoftwareEntry, version) == 0 &&
              offsetof(SoftwareEntry, installCommand) == 0 && offsetof(SoftwareEntry, runCommand) == 0 &&
              offsetof(SoftwareEntry, comment) == 0);
static_assert(offsetof(SoftwareEntry, diskCount) == 4);
static_assert(sizeof(SoftwareEntry) == 12 && alignof(SoftwareEntry) == 4);

// What the fields of an entry without texts read: every one empty. As long
// as the largest buffer and then some, since a field may be looked at
// through its whole width, eight bytes at a time.
alignas(8) inline constexpr char kNoTexts[ENTRY_TEXTS_SIZE + 16] = {};

template <EntryField F>
const SoftwareEntry& EntryText<F>::Owner() const noexcept
{
    return *reinterpret_cast<const SoftwareEntry*>(this);
}

template <EntryField F>
SoftwareEntry& EntryText<F>::Owner() noexcept
{
    return *reinterpret_cast<SoftwareEntry*>(this);
}

template <EntryField F>
const char* EntryText<F>::c_str() const noexcept
{
    return Owner().TextOf(F);
}

template <EntryField F>
char* EntryText<F>::Writable()
{
    return Owner().OwnSlotOf(F);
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
    for (char* c = const_cast<char*>(e.TextOf(F)); *c != '\0'; ++c) {
        if (*c == from) {
            *c = to;
        }
    }
}

inline const char* SoftwareEntry::TextOf(EntryField f) const noexcept
{
    const auto field = static_cast<std::size_t>(f);
    const char* text = kNoTexts;
    switch (textsKind) {
    case EntryTexts::Packed:
        // Behind the entry in its block: through the address, as the
        // compiler cannot see the block from here.
        text = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(this) + sizeof(SoftwareEntry));
        for (std::size_t before = 0; before < field; ++before) {
            text += std::strlen(text) + 1;
        }
        return text;
    case EntryTexts::Own: {
        OwnEntryTexts& own = OwnTextsOfEntries();
        std::lock_guard<std::mutex> hold(own.lock);
        return own.buffers.at(this) + kEntryTextSlots[field];
    }
    case EntryTexts::None:
        break;
    }
    return text;
}

inline std::array<const char*, ENTRY_TEXT_FIELDS> SoftwareEntry::TextsInOrder() const noexcept
{
    std::array<const char*, ENTRY_TEXT_FIELDS> texts{};
    texts[0] = TextOf(EntryField::Name);
    if (textsKind != EntryTexts::Packed) {
        for (std::size_t f = 1; f < ENTRY_TEXT_FIELDS; ++f) {
            texts[f] = textsKind == EntryTexts::Own ? texts[0] + kEntryTextSlots[f] : texts[0];
        }
        return texts;
    }
    // Packed: the first four NULs, eight bytes at a time. The reads stay
    // within the entry's room, as the comment and its NUL follow the fourth.
    constexpr std::uint64_t HIGHS = 0x8080808080808080;
    std::size_t found = 1;
    for (std::size_t at = 0; found < ENTRY_TEXT_FIELDS; at += sizeof(std::uint64_t)) {
        std::uint64_t chunk;
        std::memcpy(&chunk, texts[0] + at, sizeof chunk);
        // A high bit for each zero byte (exact, with no borrow across bytes).
        std::uint64_t zeros = ~(((chunk & ~HIGHS) + ~HIGHS) | chunk | ~HIGHS);
        while (zeros != 0 && found < ENTRY_TEXT_FIELDS) {
            const auto byte = static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
            texts[found++] = texts[0] + at + byte + 1;
            zeros &= zeros - 1;
        }
    }
    return texts;
}

inline std::array<std::string_view, ENTRY_TEXT_FIELDS> SoftwareEntry::TextViews() const noexcept
{
    std::array<std::string_view, ENTRY_TEXT_FIELDS> views{};
    const char* text = TextOf(EntryField::Name);
    const char* const own = text;
    for (std::size_t f = 0; f < ENTRY_TEXT_FIELDS; ++f) {
        if (textsKind == EntryTexts::Own) {
            text = own + kEntryTextSlots[f];
        }
        views[f] = std::string_view(text, strnlen(text, kEntryTextSizes[f] - 1));
        text += views[f].size() + 1;
    }
    return views;
}

inline void SoftwareEntry::OwnTexts()
{
    if (textsKind == EntryTexts::Own) {
        return;
    }
    char* buffer = static_cast<char*>(std::calloc(1, ENTRY_TEXTS_SIZE));
    if (!buffer) {
        throw std::bad_alloc();
    }
    for (std::size_t f = 0; f < ENTRY_TEXT_FIELDS; ++f) {
        // A packed text keeps its limit, so it fits its slot.
        std::strcpy(buffer + kEntryTextSlots[f], TextOf(static_cast<EntryField>(f)));
    }
    OwnEntryTexts& own = OwnTextsOfEntries();
    try {
        std::lock_guard<std::mutex> hold(own.lock);
        own.buffers.emplace(this, buffer);
    } catch (...) {
        std::free(buffer);
        throw;
    }
    textsKind = EntryTexts::Own;
}

inline char* SoftwareEntry::OwnSlotOf(EntryField f)
{
    OwnTexts();
    return const_cast<char*>(TextOf(f));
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
        OwnEntryTexts& own = OwnTextsOfEntries();
        std::lock_guard<std::mutex> hold(own.lock);
        const auto found = own.buffers.find(this);
        std::free(found->second);
        own.buffers.erase(found);
    }
}
