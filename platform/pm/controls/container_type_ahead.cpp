// Find as you type: letters typed into the view select the first record
// whose name starts with them, as desktop list views do; a pause starts the
// name anew.
#include <string_view>

#include "platform/base/ascii.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/messages.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// A character key without Ctrl or Alt, which belong to accelerators and
// mnemonics; control characters (Enter, Tab, Esc) are keys, not names.
bool isTypedCharacter(USHORT flags, unsigned char c)
{
    if (!(flags & KC_CHAR) || (flags & (KC_KEYUP | KC_CTRL | KC_ALT)))
        return false;
    return c >= 0x20 && c != 0x7F;
}

// The record's name as the view shows it: its first column's text, or the
// record's own text in a view without columns.
PCSZ nameOf(const ContainerState& state, PRECORDCORE record)
{
    if (!state.columns.empty())
        return columnText(record, *state.columns.front());
    return record->pszText;
}

bool startsWithFolded(PCSZ text, std::string_view prefix)
{
    if (!text)
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] == '\0' || ascii::toLower(text[i]) != ascii::toLower(prefix[i]))
            return false;
    }
    return true;
}

PRECORDCORE firstStartingWith(const ContainerState& state, std::string_view prefix)
{
    for (PRECORDCORE record : shownRecords(state))
        if (startsWithFolded(nameOf(state, record), prefix))
            return record;
    return nullptr;
}

}  // namespace

BOOL Container_TypeAhead(ContainerState& state, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    const auto c = static_cast<unsigned char>(SHORT1FROMMP(mp2) & 0xFF);
    if (!isTypedCharacter(flags, c))
        return FALSE;
    const ULONG now = WinQueryMsgTime(0);  // when the key was typed, however late it is handled
    const bool typing = !state.typedPrefix.empty() && now - state.lastTypedTime <= kTypeAheadPauseMs;
    // The space bar is a key of its own, but inside a name it is a character.
    if ((flags & KC_VIRTUALKEY) && !(SHORT2FROMMP(mp2) == VK_SPACE && typing))
        return FALSE;
    if (!typing)
        state.typedPrefix.clear();
    state.lastTypedTime = now;
    state.typedPrefix.push_back(static_cast<char>(c));
    // No match leaves the selection where it is; the prefix stays until the
    // pause, as a mistyped letter would otherwise start a name of its own.
    PRECORDCORE found = firstStartingWith(state, state.typedPrefix);
    if (found && found != state.selected)
        Container_SetRecordEmphasis(state, found, true, CRA_SELECTED);
    return TRUE;
}

void Container_ForgetTyped(ContainerState& state)
{
    state.typedPrefix.clear();
}

}  // namespace pm
