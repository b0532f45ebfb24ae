/*
 * Carries a changed definition list over to the catalogue: the list id picks a row of field
 * pointers, and each record in the view has its entry's letter translated and its column text
 * replaced. The definition table must already hold its new names, since the text is looked up by
 * the new letter.
 */
#include "definitions/remap_entries.h"

#include "catalog/catalog_record.h"
#include "catalog/definition_tables.h"
#include "catalog/software_entry.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
// What a list id selects: the entry's field, the row's column text, the names.
struct RemappedField {
    USHORT listId;
    char SoftwareEntry::*letter;
    PCSZ CatalogRecord::*text;
    PCSZ (*nameOf)(char code);
};

constexpr RemappedField kFields[] = {
    {DLG_SOFTWARE_TYPES, &SoftwareEntry::softwareType, &CatalogRecord::softwareTypeText, SoftwareTypeName},
    {DLG_PIRACY_CLASSES, &SoftwareEntry::piracyClass, &CatalogRecord::piracyClassText, PiracyClassName},
    {DLG_DISK_TYPES, &SoftwareEntry::diskType, &CatalogRecord::diskTypeText, DiskTypeName},
};

const RemappedField* fieldOf(USHORT listId)
{
    for (const RemappedField& f : kFields)
        if (f.listId == listId)
            return &f;
    return nullptr;
}

// The view's first record; the view keeps each inserted record's
// next-record link in item order, so the rest follow from it without a
// message each.
CatalogRecord* firstRecord()
{
    // The container answers -1 on an error; as null it ends the caller's loop before it starts.
    const MRESULT first = WinSendMsg(detailsView, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    return first == static_cast<MRESULT>(-1) ? nullptr
                                               : AsCatalogRecord(static_cast<PRECORDCORE>(PVOIDFROMMR(first)));
}

void remapRecord(const RemappedField& field, const RemapTable& table, CatalogRecord* record)
{
    char& letter = record->entry->*field.letter;
    const int element = static_cast<unsigned char>(letter) - static_cast<unsigned char>(CODE_FIRST);
    // Checked before indexing, so a letter below CODE_FIRST or past the elements in use never
    // reaches the array.
    if (element < 0 || element >= table.inUse)
        return;
    // Each letter is looked up once, by its old value, so two definitions can trade letters
    // without their entries merging. A second run with the same table would translate the new
    // letters again.
    letter = table.letters[element];
    record->*field.text = field.nameOf(letter);
}
}  // namespace

BOOL RemapEntries(USHORT listId, const RemapTable& table)
{
    const RemappedField* field = fieldOf(listId);
    if (!field)
        return FALSE;
    for (CatalogRecord* record = firstRecord(); record; record = AsCatalogRecord(record->core.preccNextRecord))
        remapRecord(*field, table, record);
    // A count of 0 means all records; the fields were changed directly in memory, so the container
    // has to be told to repaint.
    WinSendMsg(detailsView, CM_INVALIDATERECORD, 0, MPFROM2SHORT(0, CMA_ERASE));
    return TRUE;
}
