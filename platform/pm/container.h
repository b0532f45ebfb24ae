// The container control's messages, structures and notifications (details
// view). Records are allocated by the container with room for the program's
// own fields after the RECORDCORE part.
#pragma once

#include "platform/pm/types.h"

// The record of a container with the details view alone: the icon position,
// icons, bitmaps and tree data of the other views are not kept, as a
// catalogue has tens of thousands of records, and each byte of one is a byte
// of fresh memory to fault in.
struct RECORDCORE {
    ULONG cb;                     // size of RECORDCORE
    ULONG flRecordAttr;           // CRA_* emphasis and attributes
    RECORDCORE* preccNextRecord;  // next record of an allocated chain, or in item order
    PSZ pszIcon;
    PSZ pszText;
    PSZ pszName;
    PSZ pszTree;
};
using PRECORDCORE = RECORDCORE*;

// Record attributes and emphasis.
constexpr ULONG CRA_SELECTED = 0x00000001;
constexpr ULONG CRA_TARGET = 0x00000002;
constexpr ULONG CRA_CURSORED = 0x00000004;
constexpr ULONG CRA_INUSE = 0x00000008;
constexpr ULONG CRA_FILTERED = 0x00000010;

// Column descriptions.
struct FIELDINFO {
    ULONG cb;
    ULONG flData;      // CFA_* for the data
    ULONG flTitle;     // CFA_* for the title
    PVOID pTitleData;  // title text
    ULONG offStruct;   // offset of the field in the record, from its start
    PVOID pUserData;
    FIELDINFO* pNextFieldInfo;
    ULONG cxWidth;  // 0: sized to the contents
};
using PFIELDINFO = FIELDINFO*;

constexpr ULONG CFA_LEFT = 0x00000001;
constexpr ULONG CFA_RIGHT = 0x00000002;
constexpr ULONG CFA_CENTER = 0x00000004;
constexpr ULONG CFA_TOP = 0x00000008;
constexpr ULONG CFA_VCENTER = 0x00000010;
constexpr ULONG CFA_BOTTOM = 0x00000020;
constexpr ULONG CFA_INVISIBLE = 0x00000040;
constexpr ULONG CFA_BITMAPORICON = 0x00000100;
constexpr ULONG CFA_SEPARATOR = 0x00000200;      // vertical line on the column's right
constexpr ULONG CFA_HORZSEPARATOR = 0x00000400;  // line under the title
constexpr ULONG CFA_STRING = 0x00000800;         // the field is a text pointer
constexpr ULONG CFA_OWNER = 0x00001000;
constexpr ULONG CFA_DATE = 0x00002000;
constexpr ULONG CFA_TIME = 0x00004000;
constexpr ULONG CFA_FIREADONLY = 0x00008000;
constexpr ULONG CFA_FITITLEREADONLY = 0x00010000;
constexpr ULONG CFA_ULONG = 0x00020000;  // the field is an unsigned 32-bit number
// Our own title flag: the view is sorted by this column, and its title shows
// it. Set by the program, drawn after CM_INVALIDATEDETAILFIELDINFO.
constexpr ULONG CFA_SORTMARK = 0x00040000;

struct FIELDINFOINSERT {
    ULONG cb;
    PFIELDINFO pFieldInfoOrder;  // CMA_FIRST, CMA_END or a column to insert after
    ULONG fInvalidateFieldInfo;
    ULONG cFieldInfoInsert;
};

// The sort function: negative when a goes before b.
using PFNCNRSORT = SHORT (*)(PRECORDCORE a, PRECORDCORE b, PVOID user);

// The filter function of CM_FILTER: TRUE keeps the record in view.
using PFNCNRFILTER = BOOL (*)(PRECORDCORE record, PVOID user);

struct CNRINFO {
    ULONG cb;
    PFNCNRSORT pSortRecord;
    PFIELDINFO pFieldInfoLast;  // last column of the left pane
    PFIELDINFO pFieldInfoObject;
    PSZ pszCnrTitle;
    ULONG flWindowAttr;  // CV_* and CA_*
    POINTL ptlOrigin;
    ULONG cDelta;
    ULONG cRecords;
    LONG xVertSplitbar;  // split bar, pixels from the view's left edge; -1 none
};

// Which CNRINFO fields CM_SETCNRINFO applies.
constexpr ULONG CMA_PSORTRECORD = 0x00000001;
constexpr ULONG CMA_PFIELDINFOLAST = 0x00000002;
constexpr ULONG CMA_PFIELDINFOOBJECT = 0x00000004;
constexpr ULONG CMA_CNRTITLE = 0x00000008;
constexpr ULONG CMA_FLWINDOWATTR = 0x00000010;
constexpr ULONG CMA_PTLORIGIN = 0x00000020;
constexpr ULONG CMA_DELTA = 0x00000040;
constexpr ULONG CMA_XVERTSPLITBAR = 0x00000080;

// View attributes.
constexpr ULONG CV_TEXT = 0x00000001;
constexpr ULONG CV_NAME = 0x00000002;
constexpr ULONG CV_ICON = 0x00000004;
constexpr ULONG CV_DETAIL = 0x00000008;
constexpr ULONG CA_CONTAINERTITLE = 0x00000200;
constexpr ULONG CA_TITLESEPARATOR = 0x00000400;
constexpr ULONG CA_DETAILSVIEWTITLES = 0x00020000;

struct RECORDINSERT {
    ULONG cb;
    PRECORDCORE pRecordOrder;  // CMA_FIRST, CMA_END or a record to insert after
    PRECORDCORE pRecordParent;
    ULONG fInvalidateRecord;
    ULONG zOrder;  // CMA_TOP or CMA_BOTTOM
    ULONG cRecordsInsert;
    // TRUE: the caller vouches that the records come in the sort function's
    // stable order already (a load sorts its batch itself), so they are
    // placed without comparing them among themselves.
    ULONG fInOrder;
};

// Positions and options of record and column messages.
constexpr ULONG CMA_TOP = 0x00000001;
constexpr ULONG CMA_BOTTOM = 0x00000002;
constexpr ULONG CMA_FIRST = 0x00000010;
constexpr ULONG CMA_LAST = 0x00000020;
constexpr ULONG CMA_END = 0x00000040;
constexpr ULONG CMA_PREV = 0x00000080;
constexpr ULONG CMA_NEXT = 0x00000100;
constexpr ULONG CMA_ITEMORDER = 0x00001000;
constexpr ULONG CMA_FREE = 0x00000001;
constexpr ULONG CMA_INVALIDATE = 0x00000002;
constexpr ULONG CMA_ERASE = 0x00000010;
constexpr ULONG CMA_REPOSITION = 0x00000020;
constexpr ULONG CMA_TEXTCHANGED = 0x00000040;
constexpr ULONG CMA_NOREPOSITION = 0x00000080;

inline PRECORDCORE PmCmaPosition(ULONG cma)
{
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(cma));
}
inline PFIELDINFO PmCmaFieldPosition(ULONG cma)
{
    return reinterpret_cast<PFIELDINFO>(static_cast<std::uintptr_t>(cma));
}

// Messages. Record results of CM_QUERYRECORD and CM_QUERYRECORDEMPHASIS are
// 0 when there is none and CNR_ERROR_RECORD when the record given is not in
// the container.
constexpr ULONG CM_ALLOCDETAILFIELDINFO = 0x0331;  // mp1 count -> first of a chain of FIELDINFOs
constexpr ULONG CM_ALLOCRECORD = 0x0332;           // mp1 extra bytes, mp2 count -> first of a chain
constexpr ULONG CM_FREEDETAILFIELDINFO = 0x0336;
constexpr ULONG CM_FREERECORD = 0x0337;  // mp1 array of records, mp2 count
constexpr ULONG CM_INSERTDETAILFIELDINFO =
    0x033A;  // mp1 first FIELDINFO, mp2 FIELDINFOINSERT* -> columns in view
constexpr ULONG CM_INSERTRECORD =
    0x033B;  // mp1 first record of a chain, mp2 RECORDINSERT* -> records in view
constexpr ULONG CM_INVALIDATERECORD = 0x033D;      // mp1 array (or 0: all), mp2 (count, CMA_ERASE ...)
constexpr ULONG CM_QUERYCNRINFO = 0x0341;          // mp1 CNRINFO*, mp2 size -> bytes copied
constexpr ULONG CM_QUERYDETAILFIELDINFO = 0x0343;  // mp1 a column, mp2 CMA_FIRST / CMA_NEXT ... -> a column
constexpr ULONG CM_QUERYRECORD = 0x0346;          // mp1 record, mp2 (CMA_FIRST / CMA_NEXT ..., CMA_ITEMORDER)
constexpr ULONG CM_QUERYRECORDEMPHASIS = 0x0347;  // mp1 CMA_FIRST or a record to search after, mp2 CRA_*
constexpr ULONG CM_REMOVERECORD =
    0x034C;                              // mp1 array, mp2 (count, CMA_FREE | CMA_INVALIDATE) -> records left
constexpr ULONG CM_SETCNRINFO = 0x034E;  // mp1 CNRINFO*, mp2 CMA_* fields
constexpr ULONG CM_SETRECORDEMPHASIS =
    0x034F;  // mp1 record, mp2 (on, CRA_*) -> TRUE; CN_EMPHASIS per record changed
constexpr ULONG CM_SORTRECORD = 0x0350;  // mp1 sort function, mp2 user data
constexpr ULONG CM_QUERYVIEWPORTRECT = 0x0352;
// mp1 filter function, mp2 user data: every record the function refuses gets
// CRA_FILTERED and is hidden, the others lose it; mp1 0 shows them all again.
// A filtered record stays in item order (CM_QUERYRECORD walks it) but cannot
// be selected: a selected one loses the selection, with its CN_EMPHASIS.
// Records inserted afterwards are shown until the next CM_FILTER. -> the
// number of records shown.
constexpr ULONG CM_FILTER = 0x0353;
// Our own: -> the number of records shown (those without CRA_FILTERED).
constexpr ULONG CM_QUERYSHOWNCOUNT = 0x0354;
// mp1 0: the columns' descriptions changed (a title's CFA_SORTMARK); redraw the titles.
constexpr ULONG CM_INVALIDATEDETAILFIELDINFO = 0x0355;

// Notifications (WM_CONTROL to the owner).
constexpr USHORT CN_EMPHASIS = 0x0002;
constexpr USHORT CN_ENTER = 0x0004;
// Our own: the user clicked a column's title; mp2 a NOTIFYCOLUMNTITLE.
constexpr USHORT CN_COLUMNTITLE = 0x0100;

struct NOTIFYRECORDENTER {
    HWND hwndCnr;
    ULONG fKey;  // TRUE: Enter; FALSE: a double click
    PRECORDCORE pRecord;
};

struct NOTIFYRECORDEMPHASIS {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    ULONG fEmphasisMask;
};

struct NOTIFYCOLUMNTITLE {
    HWND hwndCnr;
    PFIELDINFO pFieldInfo;  // the column whose title was clicked
};

inline const PRECORDCORE CNR_ERROR_RECORD = reinterpret_cast<PRECORDCORE>(~std::uintptr_t(0));

// Class names of the container's two record areas (left and right pane), its
// child windows; and their window ids.
inline constexpr PCSZ WC_CNR_LEFTPANE = "#50";
inline constexpr PCSZ WC_CNR_RIGHTPANE = "#51";
constexpr USHORT CID_CNRLEFTPANE = 0x7F50;
constexpr USHORT CID_CNRRIGHTPANE = 0x7F51;

// Layer-private messages, beside the PMM_* of messages.h: what a drawing back
// end reports of the user's doings in a container, posted to the container.
// Selecting there is the container's own decision, with its notifications.
constexpr ULONG PMM_CNRSELECT = 0x0F20;      // the user clicked a record: mp1 its row among those shown
constexpr ULONG PMM_CNROPEN = 0x0F21;        // the user double-clicked a record: mp1 its row
constexpr ULONG PMM_CNRSPLITBAR = 0x0F22;    // the user dragged the split bar: mp1 its x in pixels
constexpr ULONG PMM_CNRTITLECLICK = 0x0F23;  // the user clicked a column's title: mp1 its column index
