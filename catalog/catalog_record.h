// CatalogRecord: one row of the details view. The container's own record
// comes first; the program's fields follow in the order the columns and the
// description pane find them at. The entry's install and run commands are
// not kept here: no column shows them, and whoever needs them (the entry
// dialog, the filter, the export) reads them from the entry.
#pragma once

#include <cstddef>

#include "catalog/software_entry.h"
#include "platform/pm/container.h"

struct CatalogRecord {
    RECORDCORE core;
    SoftwareEntry* entry;   // owned from insertion until Delete
    PCSZ versionText;       // the entry's version, column 2
    PCSZ softwareTypeText;  // softwareTypes slot, column 3
    PCSZ diskTypeText;      // diskTypes slot, column 4
    ULONG diskCountValue;   // copy of diskCount, column 5
    PCSZ osText;            // osNames slot, column 6
    PCSZ piracyClassText;   // piracyClasses slot, column 7
    PCSZ protectionText;    // protectionNames slot
    PCSZ obsoleteText;      // obsoleteNames slot
    PCSZ commentText;       // the entry's comment, for the description pane
};

// What CM_ALLOCRECORD is asked for beyond the RECORDCORE part.
constexpr ULONG CATALOG_RECORD_EXTRA = sizeof(CatalogRecord) - sizeof(RECORDCORE);

static_assert(offsetof(CatalogRecord, core) == 0);
static_assert(offsetof(CatalogRecord, entry) == sizeof(RECORDCORE));
// Column 1 shows the entry's name through the container's own name pointer,
// which FillRecords points at it.
constexpr std::size_t CATALOG_RECORD_NAME_FIELD = offsetof(CatalogRecord, core) + offsetof(RECORDCORE, pszName);

inline CatalogRecord* AsCatalogRecord(PRECORDCORE record)
{
    return reinterpret_cast<CatalogRecord*>(record);
}
