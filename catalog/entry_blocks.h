// The entries of a load, carved one behind the other from one allocation,
// each followed by its packed texts: one allocation instead of one per entry,
// and memory for the texts the file holds rather than for every field at its
// limit. Each entry is still freed on its own with delete; the allocation goes
// with the last of them.
#pragma once

#include <cstddef>
#include <cstring>

#include "catalog/software_entry.h"

// The most one entry and its texts take in a block.
constexpr std::size_t ENTRY_ROOM_LIMIT = (sizeof(SoftwareEntry) + ENTRY_TEXTS_SIZE + 7) / 8 * 8;

// Room for up to n entries of a load, in parts that writers fill at once,
// each in its own (parts are counted in entries). Only what is written takes
// memory. Until it is handed to its entries, the room and whatever was
// carved from it go together when it is destroyed.
class EntryRoom {
public:
    EntryRoom() = default;
    ~EntryRoom();
    EntryRoom(const EntryRoom&) = delete;
    EntryRoom& operator=(const EntryRoom&) = delete;

    // Room for n entries; false without memory (or for more than one
    // allocation can hold).
    bool Make(std::size_t n);
    // The `entries` entries carved from it own it from now on: it is freed
    // when the last of them is deleted (at once, when there are none).
    void HandOver(std::size_t entries);

private:
    friend class EntryCarver;
    unsigned char* block_ = nullptr;
    std::size_t entries_ = 0;
};

// Carves the entries of one part of a room, first to first + count - 1, in
// turn: Begin an entry, Put its texts in field order, End it. The part's
// pages are made ready a little ahead of the entries, on the carver's own
// thread; Finish gives back what was made ready beyond the last one.
class EntryCarver {
public:
    EntryCarver(EntryRoom& room, std::size_t first, std::size_t count);
    ~EntryCarver() { Finish(); }
    EntryCarver(const EntryCarver&) = delete;
    EntryCarver& operator=(const EntryCarver&) = delete;

    // A new entry, all zero apart from its packed texts, which are empty
    // until Put. At most count entries are begun.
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
void EntryCarver::Put(EntryText<F>& field, const char* text, std::size_t length)
{
    if (length > EntryText<F>::size - 1) {
        length = EntryText<F>::size - 1;
    }
    field.start_ = static_cast<unsigned char>(textsAt_ - current_->texts);
    std::memcpy(textsAt_, text, length);
    textsAt_[length] = '\0';
    textsAt_ += length + 1;
}
