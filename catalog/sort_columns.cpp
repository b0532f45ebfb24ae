#include "catalog/sort_columns.h"

#include <cstddef>

#include "catalog/catalog_record.h"
#include "catalog/sort_orders.h"
#include "platform/pm/win.h"
#include "program_state/settings.h"

namespace {

struct SortColumn {
    std::size_t field;  // the record field the column shows
    char order;         // the order its title sorts by
};

// A column is known by the field it shows, as the view's columns are built.
constexpr SortColumn kSortColumns[] = {
    {CATALOG_RECORD_NAME_FIELD, 'A'},                  // "Name": "by Name"
    {offsetof(CatalogRecord, piracyClassText), 'B'},   // "Piracy Class"
    {offsetof(CatalogRecord, softwareTypeText), 'C'},  // "Software Type"
    {offsetof(CatalogRecord, diskTypeText), 'D'},      // "Disk Type"
    {offsetof(CatalogRecord, osText), 'E'},            // "Native OS": "by Operating System"
};

PFIELDINFO FirstColumn(HWND view)
{
    MRESULT r = WinSendMsg(view, CM_QUERYDETAILFIELDINFO, 0, MPFROMSHORT(CMA_FIRST));
    return r == static_cast<MRESULT>(-1) ? nullptr : static_cast<PFIELDINFO>(PVOIDFROMMR(r));
}

}  // namespace

char SortOrderOfColumn(const FIELDINFO& column)
{
    for (const SortColumn& c : kSortColumns) {
        if (c.field == column.offStruct) {
            return c.order;
        }
    }
    return 0;
}

void ChooseSortOrder(HWND view, char order)
{
    if (order == sortOrder) {
        return;
    }
    sortOrder = order;
    WinPostMsg(view, CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(CompareRecords)), 0);
    MarkSortColumn(view);
}

void MarkSortColumn(HWND view)
{
    for (PFIELDINFO column = FirstColumn(view); column; column = column->pNextFieldInfo) {
        const bool sorted = SortOrderOfColumn(*column) == sortOrder;
        column->flTitle = sorted ? column->flTitle | CFA_SORTMARK : column->flTitle & ~CFA_SORTMARK;
    }
    WinSendMsg(view, CM_INVALIDATEDETAILFIELDINFO, 0, 0);
}
