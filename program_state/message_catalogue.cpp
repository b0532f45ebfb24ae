/*
 * Fills one global table from the string resources, then finds messages in it by number and shows
 * them in message boxes.
 */
#include "program_state/message_catalogue.h"

#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

MessageCatalogue messageCatalogue;

Message* MessageOf(ULONG n)
{
    // Testing n >= 1 first keeps the unsigned n - 1 from wrapping for 0.
    return n >= 1 && n <= MESSAGE_COUNT ? &messageCatalogue.messages[n - 1] : nullptr;
}

BOOL LoadMessageCatalogue(HAB hab)
{
    for (ULONG n = 1; n <= MESSAGE_COUNT; ++n) {
        Message& m = messageCatalogue.messages[n - 1];
        // A failure at n leaves the slots before it filled.
        if (WinLoadString(hab, NULLHANDLE, STR_MESSAGE_TEXT + n, MESSAGE_TEXT_BUFFER, m.text) <= 0 ||
            WinLoadString(hab, NULLHANDLE, STR_MESSAGE_CAPTION + n, MESSAGE_CAPTION_BUFFER, m.caption) <= 0) {
            return FALSE;
        }
    }
    return TRUE;
}

ULONG ShowMessage(ULONG n, ULONG style)
{
    const Message* m = MessageOf(n);
    if (!m) {
        return MBID_ERROR;
    }
    // The box reads the slot itself, so text written into it after loading is what appears.
    return WinMessageBox(HWND_DESKTOP, WinQueryFocus(HWND_DESKTOP), m->text, m->caption, 0, style);
}
