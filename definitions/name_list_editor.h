// The name-list editor: one dialog design for the software types (400), the
// piracy classes (500) and the disk types (600). Each edits a working copy of
// its list (the list box items, a working count and a remap table) and, on
// OK, rewrites its table and remaps the entries. What differs between the
// three is data, one NameListEditor each, side by side in define_editors.cpp.
#pragma once

#include <cstddef>

#include "platform/pm/types.h"

enum class CommitOrder {
    ListOrder,
    SortedByName
};
enum class AfterDelete {
    NothingSelected,
    FirstSelected
};
enum class AfterAdd {
    NotSelected,
    NewSelected
};
// When the catalogue counts as changed: on OK, or already once a Delete is
// confirmed.
enum class MarkDirty {
    OnCommit,
    OnConfirmedDelete
};
// What detaching a definition from its entries does to its blank stock.
enum class OnDetach {
    KeepStock,
    EmptyStock
};

struct NameListEditor {
    USHORT dialogId;  // also the list id RemapEntries takes
    USHORT list, name, remap, add, del, change;
    USHORT source, target;      // the drive spin buttons; 0 when the list has none
    USHORT driveWords;          // the text under them: what stands behind the two drives
    USHORT maximum;             // definitions the table holds
    std::size_t keptFromField;  // characters taken from the entry field
    std::size_t readFromItem;   // characters read from a list item
    ULONG deleteMessage;        // the confirmation of Delete
    MarkDirty markDirty;
    CommitOrder order;
    AfterDelete afterDelete;
    AfterAdd afterAdd;
    OnDetach onDetach;
    USHORT* count;                // the table's count
    char* (*slotName)(int slot);  // the name buffer of a slot, readFromItem + 1 bytes
};

// The dialog procedure of the editor `editor`; each editor's own procedure
// hands every message here.
MRESULT NameListDlgProc(const NameListEditor& editor, HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
