/*
 * Moves one catalogue entry between its record and the controls of an open dialog.
 * SoftwareEntryDlgProc routes three messages: onInit allocates an EntryDialog and fills the
 * controls, onOk reads them back into the same entry, and onDestroy frees the EntryDialog. Coded
 * fields hold a letter counted up from CODE_FIRST, while the lists, the radio buttons and the
 * protection spin button count from 0, so slotOf turns a letter into a position and adding
 * CODE_FIRST turns it back.
 */
#include "edit/software_entry_dialog.h"

#include <cstring>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "catalog/software_entry.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
constexpr LONG kMaxDisks = 99;
constexpr USHORT kOsButtons = 5;  // 202 to 206
// Slots 0 to PROTECTION_NAME_COUNT, both ends included, hence the one extra.
constexpr USHORT kProtectionSlots = PROTECTION_NAME_COUNT + 1;

// A code letter the dialog cannot show (only a hand-edited data file holds
// one) leaves its control without a choice; OK then keeps the old letter
// unless the user made one.
struct Unshown {
    bool nativeOs = false;
    bool protection = false;
    bool obsolete = false;
    LONG protectionShown = 0;  // what the spin button showed instead
};

// What an open dialog remembers from its opening until OK, kept in its own
// window words (QWL_USER) so that no two dialogs can share it.
struct EntryDialog {
    // Not owned: onDestroy deletes this struct but leaves the entry alone, so the entry must
    // outlive the dialog.
    SoftwareEntry* entry;  // the creation parameter: the entry being edited
    Unshown unshown;
};

EntryDialog* entryDialogOf(HWND dialog)
{
    return static_cast<EntryDialog*>(WinQueryWindowPtr(dialog, QWL_USER));
}

// The casts to unsigned char keep a byte above 127 from turning negative. CODE_FIRST + 2 gives
// slot 2; the code just before CODE_FIRST gives -1, which inRange rejects.
int slotOf(char code)
{
    return static_cast<unsigned char>(code) - static_cast<unsigned char>(CODE_FIRST);
}

bool inRange(char code, int slots)
{
    int slot = slotOf(code);
    return slot >= 0 && slot < slots;
}

// The limit goes in before the text, so that the text is held against this field's limit and not
// the control's default. Callers pass the slot's size less one, which leaves room for the
// terminating zero when onOk reads the text back.
void setField(HWND dialog, USHORT id, LONG limit, PCSZ text)
{
    WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(static_cast<USHORT>(limit)), 0);
    WinSetDlgItemText(dialog, id, text);
}

// `count` is the highest slot, not the number of items: a count of 3 inserts four names, for slots
// 0 to 3. Adding each at the end makes list index and slot equal, which selectCode and
// readSelection depend on.
void fillList(HWND dialog, USHORT id, PCSZ (*nameOf)(char), USHORT count)
{
    for (USHORT slot = 0; slot <= count; ++slot)
        WinSendDlgItemMsg(dialog, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(nameOf(static_cast<char>(CODE_FIRST + slot))));
}

void selectCode(HWND dialog, USHORT id, char code, USHORT count)
{
    // A letter outside the list selects nothing.
    if (inRange(code, count + 1))
        WinSendDlgItemMsg(dialog, id, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(slotOf(code))),
                          MPFROMSHORT(TRUE));
}

// The buffer length of 0 asks for the value as a number in a LONG, not as text. For a spin button
// filled from an array that number is the index of the name shown.
LONG spinValue(HWND dialog, USHORT id)
{
    LONG value = 0;
    WinSendDlgItemMsg(dialog, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
}

MRESULT onInit(HWND dialog, MPARAM mp2)
{
    CenterDialog(dialog, HWND_DESKTOP);
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    auto* state = new EntryDialog{static_cast<SoftwareEntry*>(PVOIDFROMMP(mp2)), {}};
    WinSetWindowPtr(dialog, QWL_USER, state);
    const SoftwareEntry* entry = state->entry;
    Unshown& unshown = state->unshown;

    setField(dialog, ENTRY_NAME, ENTRY_NAME_SIZE - 1, entry->name);
    setField(dialog, ENTRY_VERSION, ENTRY_VERSION_SIZE - 1, entry->version);
    // The button's id is ENTRY_OS_UNKNOWN plus the slot, so the ids must stay consecutive and in
    // the order of the codes.
    if (inRange(entry->nativeOs, kOsButtons))
        WinSendDlgItemMsg(dialog, ENTRY_OS_UNKNOWN + slotOf(entry->nativeOs), BM_CLICK, 0, 0);
    else
        unshown.nativeOs = true;
    // The upper limit comes first, then the lower; both are set before the current value they
    // apply to.
    WinSendDlgItemMsg(dialog, ENTRY_DISKCOUNT, SPBM_SETLIMITS, MPFROMLONG(kMaxDisks), MPFROMLONG(0));
    WinSendDlgItemMsg(dialog, ENTRY_DISKCOUNT, SPBM_SETCURRENTVALUE, MPFROMLONG(entry->diskCount), 0);
    setField(dialog, ENTRY_INSTALL, ENTRY_COMMAND_SIZE - 1, entry->installCommand);
    setField(dialog, ENTRY_RUN, ENTRY_COMMAND_SIZE - 1, entry->runCommand);
    WinSendDlgItemMsg(dialog, ENTRY_PROTECTION, SPBM_SETARRAY, MPFROMP(definitionTables.protectionNameArray),
                      MPFROMLONG(kProtectionSlots));
    if (inRange(entry->protection, kProtectionSlots)) {
        WinSendDlgItemMsg(dialog, ENTRY_PROTECTION, SPBM_SETCURRENTVALUE,
                          MPFROMLONG(slotOf(entry->protection)), 0);
    } else {
        // A spin button shows some value even when none was chosen. Noting it here, after the
        // array is set, lets onOk tell an untouched control from a changed one.
        unshown.protection = true;
        unshown.protectionShown = spinValue(dialog, ENTRY_PROTECTION);
    }
    if (entry->obsolete == 'B')
        WinSendDlgItemMsg(dialog, ENTRY_OBSOLETE, BM_SETCHECK, MPFROMSHORT(1), 0);
    else if (entry->obsolete != 'A')
        unshown.obsolete = true;
    // The lists must be filled before selectCode can select in them.
    fillList(dialog, ENTRY_SOFTWARETYPE, SoftwareTypeName, definitionTables.softwareTypeCount);
    fillList(dialog, ENTRY_DISKTYPE, DiskTypeName, definitionTables.diskTypeCount);
    fillList(dialog, ENTRY_PIRACYCLASS, PiracyClassName, definitionTables.piracyClassCount);
    selectCode(dialog, ENTRY_SOFTWARETYPE, entry->softwareType, definitionTables.softwareTypeCount);
    selectCode(dialog, ENTRY_DISKTYPE, entry->diskType, definitionTables.diskTypeCount);
    selectCode(dialog, ENTRY_PIRACYCLASS, entry->piracyClass, definitionTables.piracyClassCount);
    setField(dialog, ENTRY_COMMENT, ENTRY_COMMENT_SIZE - 1, entry->comment);
    return FALSE;  // the focus goes to the first tab stop, the name
}

// With nothing selected the index is LIT_NONE, which is negative as a SHORT, and the code keeps
// its old letter.
void readSelection(HWND dialog, USHORT id, char* code)
{
    auto index = static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dialog, id, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    if (index >= 0)
        *code = static_cast<char>(CODE_FIRST + index);
}

void onOk(HWND dialog)
{
    EntryDialog* state = entryDialogOf(dialog);
    if (!state)
        return;
    SoftwareEntry* entry = state->entry;
    const Unshown& unshown = state->unshown;
    // Each text straight into the entry's own slot of the field's size.
    WinQueryDlgItemText(dialog, ENTRY_NAME, ENTRY_NAME_SIZE, entry->name.Writable());
    WinQueryDlgItemText(dialog, ENTRY_VERSION, ENTRY_VERSION_SIZE, entry->version.Writable());
    WinQueryDlgItemText(dialog, ENTRY_COMMENT, ENTRY_COMMENT_SIZE, entry->comment.Writable());
    WinQueryDlgItemText(dialog, ENTRY_INSTALL, ENTRY_COMMAND_SIZE, entry->installCommand.Writable());
    WinQueryDlgItemText(dialog, ENTRY_RUN, ENTRY_COMMAND_SIZE, entry->runCommand.Writable());
    entry->diskCount = spinValue(dialog, ENTRY_DISKCOUNT);

    auto os = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, ENTRY_OS_UNKNOWN, BM_QUERYCHECKINDEX, 0, 0)));
    if (os >= 0)
        entry->nativeOs = static_cast<char>(CODE_FIRST + os);
    // The check state 0 or 1 becomes 'A' or 'B'. If the entry held 'C', an unchecked box gives 'A'
    // and the 'C' stays, while a checked box gives 'B' and replaces it.
    auto obsolete =
        static_cast<char>('A' + SHORT1FROMMR(WinSendDlgItemMsg(dialog, ENTRY_OBSOLETE, BM_QUERYCHECK, 0, 0)));
    if (!(unshown.obsolete && obsolete == 'A'))
        entry->obsolete = obsolete;
    LONG protection = spinValue(dialog, ENTRY_PROTECTION);
    // If the old letter had no slot and the button showed 0 at opening, a 0 now keeps the letter
    // and a 3 stores CODE_FIRST + 3.
    if (!(unshown.protection && protection == unshown.protectionShown))
        entry->protection = static_cast<char>(CODE_FIRST + protection);
    readSelection(dialog, ENTRY_SOFTWARETYPE, &entry->softwareType);
    readSelection(dialog, ENTRY_DISKTYPE, &entry->diskType);
    readSelection(dialog, ENTRY_PIRACYCLASS, &entry->piracyClass);
    // Set on every OK that reaches this point, without comparing old and new values.
    catalogDirty = 1;
}

// Clearing the window word after the delete makes a later entryDialogOf return null instead of a
// dangling pointer.
void onDestroy(HWND dialog)
{
    delete entryDialogOf(dialog);
    WinSetWindowPtr(dialog, QWL_USER, nullptr);
}
}  // namespace

MRESULT SoftwareEntryDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        return onInit(dialog, mp2);
    case WM_COMMAND:
        // The entry is read before the break hands the command to WinDefDlgProc, which dismisses
        // the dialog. Other commands, Cancel among them, go straight there and leave the entry as
        // it was.
        if (SHORT1FROMMP(mp1) == DID_OK)
            onOk(dialog);
        break;
    case WM_DESTROY:
        onDestroy(dialog);
        break;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
