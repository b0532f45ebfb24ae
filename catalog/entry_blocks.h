// The entries of a load, carved one behind the other from one allocation,
// each followed by its packed texts: one allocation instead of one per entry,
// and memory for the texts the file holds rather than for every field at its
// limit. Each entry is still freed on its own with delete; the allocation goes
// with the last of them.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "catalog/software_entry.h"

// The most one entry and its texts take in a block.
constexpr std::size_t ENTRY_ROOM_LIMIT =
    (sizeof(SoftwareEntry) + ENTRY_TEXTS_SIZE + alignof(SoftwareEntry) - 1) / alignof(SoftwareEntry) *
    alignof(SoftwareEntry);

// Room for the entries of a load, in parts that writers fill at once, each
// in its own, from the part's start on (parts are counted in entries), as
// much as its entries would take at their limits. Only what is written
// takes memory: the room is of small pages, and a carver gives back what it
// made ready beyond its last entry. Until the room is handed to its
// entries, it and whatever was carved from it go together when it is
// destroyed.
class EntryRoom {
public:
    EntryRoom() = default;
    ~EntryRoom();
    EntryRoom(const EntryRoom&) = delete;
    EntryRoom& operator=(const EntryRoom&) = delete;

    // Room for parts of counts[0], counts[1], ... entries; false without
    // memory (or for more than one allocation can hold).
    bool Make(const std::vector<std::size_t>& counts);
    // The `entries` entries carved from it own it from now on: it is freed
    // when the last of them is deleted (at once, when there are none).
    void HandOver(std::size_t entries);

private:
    friend class EntryCarver;
    unsigned char* block_ = nullptr;
    std::size_t bytes_ = 0;
    std::vector<std::size_t> partStarts_;  // offsets in the block, and its end
};

// Carves the entries of one part of a room in turn: Begin an entry, Put its
// texts in field order, End it. The part's pages are made ready a little
// ahead of the entries, on the carver's own thread; Finish gives back what
// was made ready beyond the last one.
class EntryCarver {
public:
    EntryCarver(EntryRoom& room, std::size_t part);
    ~EntryCarver() { Finish(); }
    EntryCarver(const EntryCarver&) = delete;
    EntryCarver& operator=(const EntryCarver&) = delete;

    // A new entry, all zero apart from its packed texts, which are empty
    // until Put. At most the part's count of entries are begun.
    SoftwareEntry* Begin();
    // The field's text, length characters of text (at most the field's
    // limit), behind the texts already put; the fields in their order.
    template <EntryField F>
    void Put(EntryText<F>& field, const char* text, std::size_t length);
    // The entry begun last is complete.
    void End();
    void Finish();

private:
    void MakeReadyAhead();

    unsigned char* block_;
    unsigned char* at_;        // where the next entry goes
    unsigned char* end_;       // of the part
    unsigned char* readyTo_;   // the part's pages up to here are ready
    char* textsAt_ = nullptr;  // where the next text of the entry begun goes
    SoftwareEntry* current_ = nullptr;
};

template <EntryField F>
void EntryCarver::Put(EntryText<F>& /*field: the texts follow one another in field order*/, const char* text,
                      std::size_t length)
{
    if (length > EntryText<F>::size - 1) {
        length = EntryText<F>::size - 1;
    }
    std::memcpy(textsAt_, text, length);
    textsAt_[length] = '\0';
    textsAt_ += length + 1;
}
