// SetupDetailsView, InsertRecords, FillRecords, QuerySelectedRecord and the
// pointer over the record areas.
#include "catalog/details_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "catalog/entry_blocks.h"
#include "catalog/sort_orders.h"
#include "platform/base/tasks_together.h"
#include "platform/pm/container.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"

namespace {

struct Column {
    PCSZ title;
    std::size_t field;  // offset of the record field shown
    ULONG kind;         // CFA_STRING or CFA_ULONG
    ULONG alignment;    // of the data; every title is centred
};

constexpr Column columns[] = {
    {"Name", CATALOG_RECORD_NAME_FIELD, CFA_STRING, CFA_LEFT},
    {"Version", offsetof(CatalogRecord, versionText), CFA_STRING, CFA_LEFT},
    {"Software Type", offsetof(CatalogRecord, softwareTypeText), CFA_STRING, CFA_LEFT},
    {"Disk Type", offsetof(CatalogRecord, diskTypeText), CFA_STRING, CFA_CENTER},
    {"# of disks", offsetof(CatalogRecord, diskCountValue), CFA_ULONG, CFA_CENTER},
    {"Native OS", offsetof(CatalogRecord, osText), CFA_STRING, CFA_CENTER},
    {"Piracy Class", offsetof(CatalogRecord, piracyClassText), CFA_STRING, CFA_CENTER},
};
constexpr ULONG COLUMN_COUNT = std::size(columns);
constexpr ULONG LEFT_PANE_COLUMNS = 2;  // "Name" and "Version"

// How many rows ahead FillRecords asks for an entry's memory.
constexpr ULONG FILL_PREFETCH_DISTANCE = 8;

constexpr ULONG VIEW_ATTRIBUTES = CV_DETAIL | CA_DETAILSVIEWTITLES;
constexpr ULONG VIEW_SETTINGS_APPLIED =
    CMA_PSORTRECORD | CMA_PFIELDINFOLAST | CMA_CNRTITLE | CMA_FLWINDOWATTR | CMA_XVERTSPLITBAR;

// A record area and the procedure it had before PointerSubclassProc.
struct Pane {
    PCSZ className;
    HWND window;
    PFNWP oldProc;
};
Pane panes[] = {
    {WC_CNR_LEFTPANE, 0, nullptr},
    {WC_CNR_RIGHTPANE, 0, nullptr},
};

// The columns: their descriptions, in the order of the table.
void FillColumns(PFIELDINFO field)
{
    for (const Column& c : columns) {
        field->cb = sizeof(FIELDINFO);
        field->flData = c.kind | c.alignment | CFA_SEPARATOR | CFA_HORZSEPARATOR;
        field->flTitle = CFA_CENTER;
        field->pTitleData = const_cast<char*>(c.title);
        field->offStruct = static_cast<ULONG>(c.field);
        field = field->pNextFieldInfo;
    }
}

PFIELDINFO NthColumn(PFIELDINFO first, ULONG n)
{
    for (ULONG i = 1; i < n && first; ++i) {
        first = first->pNextFieldInfo;
    }
    return first;
}

// The split bar starts at three tenths of the saved window width, rounded
// toward zero (integer division does so for either sign).
LONG SplitBarPosition()
{
    return (windowRect.xRight - windowRect.xLeft) * 3 / 10;
}

// The view's settings: exactly these five.
BOOL ApplyViewSettings(HWND view, PFIELDINFO first)
{
    CNRINFO info{};
    if (!WinSendMsg(view, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info))) {
        return FALSE;
    }
    info.pSortRecord = CompareRecords;
    info.pFieldInfoLast = NthColumn(first, LEFT_PANE_COLUMNS);
    info.pszCnrTitle = appName;
    info.flWindowAttr = VIEW_ATTRIBUTES;
    info.xVertSplitbar = SplitBarPosition();
    return WinSendMsg(view, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(VIEW_SETTINGS_APPLIED)) ? TRUE : FALSE;
}

// The pane's window: the first child of the pane's class, compared exactly on
// at most four characters.
void SubclassPane(HWND view, Pane& pane)
{
    HENUM children = WinBeginEnumWindows(view);
    while (HWND child = WinGetNextWindow(children)) {
        char className[5] = {};
        WinQueryClassName(child, sizeof className, className);
        if (std::strcmp(className, pane.className) == 0) {
            pane.window = child;
            pane.oldProc = WinSubclassWindow(child, PointerSubclassProc);
            break;
        }
    }
    WinEndEnumWindows(children);
}

}  // namespace

BOOL SetupDetailsView(HWND view)
{
    WinSetPresParam(view, PP_FOREGROUNDCOLORINDEX, sizeof colorFore, &colorFore);
    WinSetPresParam(view, PP_BACKGROUNDCOLORINDEX, sizeof colorBack, &colorBack);

    PFIELDINFO first = static_cast<PFIELDINFO>(
        PVOIDFROMMR(WinSendMsg(view, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(COLUMN_COUNT), 0)));
    if (!first) {
        return FALSE;
    }
    FillColumns(first);
    FIELDINFOINSERT insert{};
    insert.cb = sizeof insert;
    insert.pFieldInfoOrder = PmCmaFieldPosition(CMA_FIRST);
    insert.fInvalidateFieldInfo = TRUE;
    insert.cFieldInfoInsert = COLUMN_COUNT;
    if (!WinSendMsg(view, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert))) {
        return FALSE;
    }
    if (!ApplyViewSettings(view, first)) {
        return FALSE;
    }
    for (Pane& pane : panes) {
        SubclassPane(view, pane);
    }
    return TRUE;
}

namespace {

// A whole catalogue's records are filled in parts, each on a thread of its
// own: in view order its entries lie anywhere in memory, and the misses of
// reaching them spread over the processors. Fewer records than this to a
// part would not pay for its thread.
constexpr ULONG RECORDS_A_FILL_PART = 8192;
constexpr std::size_t MOST_FILL_PARTS = 8;

void FillRecordsInParts(SoftwareEntry* const* entries, CatalogRecord* first, ULONG n)
{
    const std::size_t parts =
        std::min({base::processorCount(), MOST_FILL_PARTS, std::size_t{n / RECORDS_A_FILL_PART}});
    if (parts < 2) {
        FillRecords(entries, first, n);
        return;
    }
    // Where each part starts, in the chain's order.
    std::vector<ULONG> from(parts + 1);
    std::vector<CatalogRecord*> starts(parts);
    for (std::size_t k = 0; k <= parts; ++k) {
        from[k] = static_cast<ULONG>(std::size_t{n} * k / parts);
    }
    CatalogRecord* record = first;
    for (ULONG i = 0, k = 0; i < n && record && k < parts; ++i) {
        if (i == from[k]) {
            starts[k++] = record;
        }
        record = AsCatalogRecord(record->core.preccNextRecord);
    }
    base::runTogether(parts, [&](std::size_t k) {
        if (starts[k]) {
            FillRecords(entries + from[k], starts[k], from[k + 1] - from[k]);
        }
    });
}

}  // namespace

CatalogRecord* InsertRecords(HWND view, SoftwareEntry* const* entries, ULONG n, BOOL inOrder)
{
    PRECORDCORE first = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(view, CM_ALLOCRECORD, MPFROMLONG(CATALOG_RECORD_EXTRA), MPFROMLONG(n))));
    if (!first) {
        return nullptr;
    }
    FillRecordsInParts(entries, AsCatalogRecord(first), n);
    RECORDINSERT insert{};
    insert.cb = sizeof insert;
    insert.pRecordOrder = PmCmaPosition(CMA_END);
    insert.pRecordParent = nullptr;
    insert.fInvalidateRecord = TRUE;
    insert.zOrder = CMA_TOP;
    insert.cRecordsInsert = n;
    insert.fInOrder = inOrder;
    if (!WinSendMsg(view, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&insert))) {
        std::vector<PRECORDCORE> made;
        for (PRECORDCORE r = first; r && made.size() < n; r = r->preccNextRecord) {
            made.push_back(r);
        }
        WinSendMsg(view, CM_FREERECORD, MPFROMP(made.data()), MPFROMLONG(static_cast<ULONG>(made.size())));
        return nullptr;
    }
    if (n == 1) {
        WinSendMsg(view, CM_INVALIDATERECORD, MPFROMP(&first), MPFROM2SHORT(1, 0));
    }
    return AsCatalogRecord(first);
}

void FillRecords(SoftwareEntry* const* entries, CatalogRecord* record, ULONG n)
{
    for (ULONG i = 0; i < n && record; ++i) {
        SoftwareEntry* e = entries[i];
        // In view order the entries of a large batch lie anywhere in memory:
        // the ones a few rows on are asked for while this one is filled.
        if (i + FILL_PREFETCH_DISTANCE < n) {
            // A loaded entry's texts follow it, and the comment's place is
            // found by walking the texts before it.
            const char* ahead = reinterpret_cast<const char*>(entries[i + FILL_PREFETCH_DISTANCE]);
            for (std::size_t at = 0; at < ENTRY_ROOM_LIMIT; at += 64) {
                __builtin_prefetch(ahead + at);
            }
        }
        // The container only reads the texts it is given.
        const auto texts = e->TextsInOrder();
        PSZ name = const_cast<PSZ>(texts[static_cast<std::size_t>(EntryField::Name)]);
        record->core.cb = sizeof(RECORDCORE);
        record->core.pszIcon = name;
        record->core.pszText = name;
        record->core.pszName = name;
        record->core.pszTree = name;
        record->entry = e;
        record->versionText = texts[static_cast<std::size_t>(EntryField::Version)];
        // The names come through the tables' own look-ups, which never read
        // outside a table for a letter that a hand-edited file holds.
        record->softwareTypeText = SoftwareTypeName(e->softwareType);
        record->diskTypeText = DiskTypeName(e->diskType);
        record->diskCountValue = static_cast<ULONG>(e->diskCount);
        record->osText = OsName(e->nativeOs);
        record->piracyClassText = PiracyClassName(e->piracyClass);
        record->protectionText = ProtectionName(e->protection);
        record->obsoleteText = ObsoleteName(e->obsolete);
        record->commentText = texts[static_cast<std::size_t>(EntryField::Comment)];
        record = AsCatalogRecord(record->core.preccNextRecord);
    }
}

CatalogRecord* QuerySelectedRecord(HWND view, SoftwareEntry** entry)
{
    const MRESULT found =
        WinSendMsg(view, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMLONG(CRA_SELECTED));
    CatalogRecord* record = nullptr;
    if (found != 0 && found != static_cast<MRESULT>(-1)) {
        record = AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(found)));
    }
    if (entry) {
        *entry = record ? record->entry : nullptr;
    }
    return record;
}

void FreeAllRecords(HWND view)
{
    MRESULT r = WinSendMsg(view, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    while (r != 0 && r != static_cast<MRESULT>(-1)) {
        CatalogRecord* record = AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(r)));
        r = WinSendMsg(view, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER));
        delete record->entry;
        record->entry = nullptr;
    }
    // 0 records named: all of them go.
    WinSendMsg(view, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    entryCount = 0;
}

MRESULT PointerSubclassProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
{
    if (message == WM_MOUSEMOVE) {
        WinSetPointer(HWND_DESKTOP, appPointer);
        return TRUE;  // processed: the area's own procedure never sees it
    }
    for (const Pane& pane : panes) {
        if (pane.window == window && pane.oldProc) {
            return pane.oldProc(window, message, mp1, mp2);
        }
    }
    return WinDefWindowProc(window, message, mp1, mp2);
}
