// The container control (WC_CONTAINER), details view only: columns described
// by FIELDINFOs, records in item order, single selection, a split bar between
// two record areas that are child windows of their own ("#50" and "#51").
// The files container*.cpp share this state, one concern each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pm/container.h"
#include "platform/pm/window_record.h"

namespace pm {

// The one allocation that holds the records of a CM_ALLOCRECORD side by
// side; freed with the last of them, or with the container.
struct RecordBlock {
    HWND container;    // the container that allocated it
    std::size_t live;  // records of the block not yet freed
    ULONG count;       // records the block was made with, side by side after it
    ULONG stride;      // bytes from one record's header to the next
};

// What the container keeps in front of every record it allocates, in the
// same block: RECORDCORE and the caller's bytes follow at once. Kept small:
// a catalogue has tens of thousands of records, and each byte here is a
// byte of fresh memory to fault in. The block a record lies in is found
// from its address (blockOf), not kept in every record; records are aligned
// for their pointers, 8 bytes, as RECORDCORE and every caller's fields are.
struct alignas(8) RecordHeader {
    ULONG magic;  // kRecordMagic while the record is alive
    ULONG index;  // position in item order while inserted; kNotInserted otherwise
};
static_assert(sizeof(RecordHeader) == 8);
constexpr ULONG kNotInserted = 0xFFFFFFFF;
constexpr ULONG kRecordMagic = 0x52454344;  // "RECD"

inline RecordHeader* headerOf(PRECORDCORE record)
{
    return reinterpret_cast<RecordHeader*>(reinterpret_cast<BYTE*>(record) - sizeof(RecordHeader));
}
inline PRECORDCORE recordOf(RecordHeader* header)
{
    return reinterpret_cast<PRECORDCORE>(reinterpret_cast<BYTE*>(header) + sizeof(RecordHeader));
}

// The block's k-th header (k < count), alive or not.
RecordHeader* blockHeader(RecordBlock* block, ULONG k);

// Pixels between the two panes.
constexpr LONG kContainerSplitBarWidth = 4;

// Find as you type: a character typed within this many milliseconds of the
// last one extends the name looked for; after a longer pause it starts anew.
constexpr ULONG kTypeAheadPauseMs = 1000;

// Written under windowLock() on the container's own thread, like every
// control's state; recordBlocks, looseColumns, the typed prefix and the
// pane handles are used by that thread alone and need no lock (the rule is
// in window_record.h).
struct ContainerState : ControlState {
    ~ContainerState() override;  // frees every record and column it allocated

    HWND hwnd = 0;                     // the container itself
    std::vector<PRECORDCORE> records;  // inserted records in item order, filtered ones included
    bool filtering = false;            // a CM_FILTER is on: `shown` holds what is drawn
    std::vector<PRECORDCORE> shown;    // while filtering: the records without CRA_FILTERED, in item order
    std::vector<RecordBlock*> recordBlocks;  // every block with a record alive, inserted or not, by address
    PRECORDCORE selected = nullptr;          // the one record with CRA_SELECTED, or nullptr

    std::vector<PFIELDINFO> columns;       // inserted columns, left to right
    std::vector<PFIELDINFO> looseColumns;  // allocated, not inserted

    PFNCNRSORT sortRecord = nullptr;      // places inserted records; nullptr: where asked
    PFIELDINFO lastLeftColumn = nullptr;  // last column of the left pane; nullptr: one pane
    PFIELDINFO objectColumn = nullptr;    // kept for CM_QUERYCNRINFO only
    std::string title;                    // container title (copied), code page 437
    ULONG windowAttr = CV_ICON;           // CV_* and CA_*
    POINTL origin{0, 0};                  // kept for CM_QUERYCNRINFO only
    ULONG delta = 0;                      // kept for CM_QUERYCNRINFO only
    LONG splitBar = -1;                   // split bar x from the left edge; -1: the middle

    std::string typedPrefix;  // find as you type: the characters typed so far, code page 437
    ULONG lastTypedTime = 0;  // when the last of them was typed (WinQueryMsgTime)

    HWND leftPane = 0;  // the record areas, children of the container
    HWND rightPane = 0;

    // Tell a drawing back end what to read again.
    ULONG layoutGeneration = 0;   // records or columns inserted, removed or reordered
    ULONG contentGeneration = 0;  // records invalidated
};

// The records drawn, in item order: every one, or those a filter left.
inline const std::vector<PRECORDCORE>& shownRecords(const ContainerState& state)
{
    return state.filtering ? state.shown : state.records;
}

// Where the panes lie across a container `cx` pixels wide.
struct PaneLayout {
    LONG leftCx;  // the left pane starts at 0
    LONG rightX;
    LONG rightCx;  // 0 without a split
};
PaneLayout containerPaneLayout(const ContainerState& state, LONG cx);

// The data of a record's column: its text (CFA_STRING, a char* at offStruct)
// or its number (CFA_ULONG); nullptr / 0 where the column has none.
PCSZ columnText(PRECORDCORE record, const FIELDINFO& column);
bool columnNumber(PRECORDCORE record, const FIELDINFO& column, ULONG* number);

MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The class procedure of "#50" and "#51".
MRESULT ContainerPaneWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Shared by the container*.cpp files; call on the container's thread without
// windowLock() held. The state pointer stays valid until WM_DESTROY.
ContainerState* containerOf(HWND hwnd);

// container_records.cpp
MRESULT Container_AllocRecord(ContainerState& state, ULONG extraBytes, ULONG count);
MRESULT Container_FreeRecord(ContainerState& state, PRECORDCORE* records, ULONG count);
MRESULT Container_InsertRecord(ContainerState& state, PRECORDCORE first, const RECORDINSERT* insert);
MRESULT Container_RemoveRecord(ContainerState& state, PRECORDCORE* records, USHORT count, USHORT flags);
MRESULT Container_QueryRecord(ContainerState& state, PRECORDCORE record, USHORT command);
MRESULT Container_SortRecord(ContainerState& state, PFNCNRSORT compare, PVOID user);
MRESULT Container_InvalidateRecord(ContainerState& state, PRECORDCORE* records, USHORT count, USHORT flags);
// Frees a record that is in no list any more (its block with the last one).
void freeRecord(ContainerState& state, RecordHeader* header);
inline bool isInserted(const RecordHeader* header)
{
    return header->index != kNotInserted;
}
// The inserted record's position, or -1 when it is not in this container.
LONG recordIndex(const ContainerState& state, PRECORDCORE record);

// container_filter.cpp
MRESULT Container_Filter(ContainerState& state, PFNCNRFILTER filter, PVOID user);
MRESULT Container_QueryShownCount(const ContainerState& state);
// While filtering, after the item list changed: `shown` follows it. Call
// with windowLock() held.
void followFilter(ContainerState& state);
// The record's row among those shown; -1 when it is filtered or not inserted here.
LONG shownRow(const ContainerState& state, PRECORDCORE record);

// container_titles.cpp
// A click on a column's title, from the back end: CN_COLUMNTITLE to the owner.
MRESULT Container_UserTitleClick(ContainerState& state, ULONG column);
MRESULT Container_InvalidateDetailFieldInfo(ContainerState& state);
MRESULT Container_QueryDetailFieldInfo(ContainerState& state, PFIELDINFO column, USHORT command);

// container_columns.cpp
MRESULT Container_AllocDetailFieldInfo(ContainerState& state, ULONG count);
MRESULT Container_InsertDetailFieldInfo(ContainerState& state, PFIELDINFO first,
                                        const FIELDINFOINSERT* insert);
MRESULT Container_FreeDetailFieldInfo(ContainerState& state, PFIELDINFO* columns, ULONG count);

// container_info.cpp
MRESULT Container_QueryCnrInfo(ContainerState& state, CNRINFO* info, ULONG size);
MRESULT Container_SetCnrInfo(ContainerState& state, const CNRINFO* info, ULONG fields);
MRESULT Container_UserSplitBar(ContainerState& state, LONG x);
void layoutPanes(ContainerState& state);

// container_emphasis.cpp
MRESULT Container_QueryRecordEmphasis(ContainerState& state, PRECORDCORE after, ULONG mask);
MRESULT Container_SetRecordEmphasis(ContainerState& state, PRECORDCORE record, bool on, ULONG mask);
MRESULT Container_UserSelect(ContainerState& state, ULONG index);
MRESULT Container_UserOpen(ContainerState& state, ULONG index);
MRESULT Container_Char(ContainerState& state, MPARAM mp1, MPARAM mp2);

// container_type_ahead.cpp
// A character typed into the view: with what was typed before the pause,
// the prefix the first record (in item order) whose name starts with it,
// case folded as the name sort folds it, is selected by. FALSE for a key
// that is not a character to look for.
BOOL Container_TypeAhead(ContainerState& state, MPARAM mp1, MPARAM mp2);
// Another key or a click: the next character starts a new prefix.
void Container_ForgetTyped(ContainerState& state);

}  // namespace pm
