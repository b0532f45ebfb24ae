/*
 * Answers the list messages, keys and pointer choices that change or query one control's items and
 * single selection. ItemList_ListMessage unpacks the parameters and hands each message to its own
 * helper, while ItemList_Char and ItemList_UserChoose turn user input into a selection. Changes
 * run as a lambda inside modify, which holds windowLock() while the list is touched and tells the
 * back end and owner only after releasing it. Queries run inside read under the same lock. No list
 * pointer outlives the locked block: each call looks the list up again through ListControl::find.
 */
#include "platform/pm/controls/item_list.h"

#include <algorithm>
#include <cstring>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// Going through a signed LONG carries the sign into the upper bits, so -1 sets every bit of the
// ULONG and not just the low 16.
MRESULT fromShort(LONG value)
{
    return MRFROMLONG(static_cast<ULONG>(value));
}

// Negative values such as LIT_NONE fail, and an empty list has no valid index. The answer holds
// only while the caller keeps the lock.
bool validIndex(const ItemList& list, SHORT index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.items.size();
}

// Only 'a' to 'z' are folded; accented letters of the code page compare as distinct bytes.
unsigned char folded(unsigned char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

// Sorted insertion compares without regard to case (A to Z folded), bytes unsigned.
bool lessNoCase(const std::string& a, const std::string& b)
{
    // Without the unsigned casts, bytes from 0x80 up would be negative where char is signed and
    // sort before the ASCII texts. A text that is the beginning of another sorts first: "AB"
    // before "ABC".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
    });
}

// What an operation did, for the back end and the owner.
struct Outcome {
    // Both flags default to false, so returning only a result means that the operation changed
    // nothing.
    MRESULT result = 0;
    bool changed = false;   // items or selection differ: the drawing changes
    bool selected = false;  // a new selection the owner hears of
};

// Runs `operation` on the list under the lock, keeps a combo box's text in
// step with its selection, then tells the back end and the owner.
template <typename Operation>
MRESULT modify(HWND hwnd, const ListControl& control, MRESULT failed, Operation operation)
{
    Outcome outcome;
    bool textChanged = false;
    {
        WindowLockGuard lock(windowLock());
        // Both lookups are made under the lock, as the window may be gone by now; then `failed` is
        // answered and the operation never runs.
        ItemList* list = control.find(hwnd);
        Window* w = findWindow(hwnd);
        if (!list || !w)
            return failed;
        outcome = operation(*list);
        // The text is worked out after every operation, not just after a new selection: renaming
        // or deleting the selected item changes it too. With nothing selected it becomes empty.
        if (control.textShowsSelection) {
            std::string shown =
                validIndex(*list, list->selected) ? list->items[list->selected] : std::string();
            // Compare before the move below, which leaves `shown` without a dependable value.
            textChanged = shown != w->text;
            w->text = std::move(shown);
        }
    }
    if (outcome.changed || textChanged)
        controlChanged(hwnd, ChangeControl | (textChanged ? ULONG{ChangeText} : 0u));
    if (outcome.selected)
        notifyOwner(hwnd, control.selectCode);
    return outcome.result;
}

// Stores the index unchecked, so callers pass a valid one or LIT_NONE. Clearing an existing
// selection also counts as a new one, and the owner hears of it.
Outcome select(ItemList& list, SHORT index)
{
    if (list.selected == index)
        return {TRUE, false, false};
    list.selected = index;
    return {TRUE, true, true};
}

// The reader runs with the lock held, so it must finish copying whatever it needs from the list
// before it returns.
template <typename Read>
MRESULT read(HWND hwnd, const ListControl& control, MRESULT failed, Read reader)
{
    WindowLockGuard lock(windowLock());
    const ItemList* list = control.find(hwnd);
    return list ? reader(*list) : failed;
}

// The item a key moves the selection to, or LIT_NONE for a key that does not.
SHORT keyTarget(const ItemList& list, USHORT key)
{
    // An empty list would give -1 here; ItemList_Char turns that case away before calling.
    const SHORT last = static_cast<SHORT>(list.items.size()) - 1;
    const SHORT current = list.selected;
    switch (key) {
    case VK_UP:
        // With nothing selected, Up and Down both start at the first item. At either end the
        // target is the current item, which select treats as no change.
        return current == LIT_NONE ? 0 : static_cast<SHORT>(std::max<int>(current - 1, 0));
    case VK_DOWN:
        return current == LIT_NONE ? 0 : static_cast<SHORT>(std::min<int>(current + 1, last));
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    default:
        return LIT_NONE;
    }
}

bool isMovementKey(USHORT key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
}

// The next item after the selection, going round, whose text starts with `letter`.
SHORT itemStartingWith(const ItemList& list, unsigned char letter)
{
    const std::size_t count = list.items.size();
    // With no selection the search starts at the last index, so its first step lands on item 0.
    // With item 3 of 5 selected it tries 4, 0, 1, 2 and finally 3 itself. An empty list never
    // enters the loop, so the modulo is never by zero.
    const std::size_t start = list.selected == LIT_NONE ? count - 1 : static_cast<std::size_t>(list.selected);
    for (std::size_t n = 1; n <= count; ++n) {
        const std::size_t at = (start + n) % count;
        const std::string& text = list.items[at];
        if (!text.empty() && folded(static_cast<unsigned char>(text[0])) == folded(letter))
            return static_cast<SHORT>(at);
    }
    return LIT_NONE;
}

// Answers the index the item landed at. LIT_SORTASCENDING uses a binary search, so it finds the
// sorted place only while the items already stand in that order: "apple" goes to index 1 in
// "Apple", "Pear".
MRESULT ItemList_InsertItem(HWND hwnd, const ListControl& control, SHORT index, PCSZ text)
{
    return modify(hwnd, control, fromShort(LIT_ERROR), [&](ItemList& list) -> Outcome {
        const std::string item = text ? text : "";
        std::size_t at = 0;
        if (index == LIT_END) {
            at = list.items.size();
        } else if (index == LIT_SORTASCENDING) {
            // After the items that compare equal, so equal texts keep their order of insertion.
            at =
                std::upper_bound(list.items.begin(), list.items.end(), item, lessNoCase) - list.items.begin();
        } else if (index >= 0 && static_cast<std::size_t>(index) <= list.items.size()) {
            at = static_cast<std::size_t>(index);
        } else {
            return {fromShort(LIT_ERROR)};
        }
        // Caps the list at 32767 items, so that the highest index, 32766, and the count both fit a
        // SHORT.
        if (list.items.size() >= 0x7FFF)
            return {fromShort(LIT_ERROR)};
        // With item 2 selected, inserting at 2 makes it item 3, while inserting at 3 leaves it
        // alone.
        list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), item);
        // The selected item stays selected where it moves to.
        if (list.selected != LIT_NONE && static_cast<std::size_t>(list.selected) >= at)
            ++list.selected;
        return {fromShort(static_cast<LONG>(at)), true, false};
    });
}

// Deleting the selected item leaves none selected, without a notification.
MRESULT ItemList_DeleteItem(HWND hwnd, const ListControl& control, SHORT index)
{
    return modify(hwnd, control, fromShort(LIT_ERROR), [&](ItemList& list) -> Outcome {
        if (!validIndex(list, index))
            return {fromShort(LIT_ERROR)};
        // The tests below use the index from before the removal: with item 4 selected, deleting
        // item 1 makes it item 3.
        list.items.erase(list.items.begin() + index);
        if (list.selected == index)
            list.selected = LIT_NONE;
        else if (list.selected > index)
            --list.selected;
        return {fromShort(static_cast<LONG>(list.items.size())), true, false};
    });
}

MRESULT ItemList_DeleteAll(HWND hwnd, const ListControl& control)
{
    return modify(hwnd, control, FALSE, [](ItemList& list) -> Outcome {
        // Must be read before the clear. Emptying an empty list still answers TRUE, but without a
        // redraw.
        const bool had = !list.items.empty();
        list.items.clear();
        list.selected = LIT_NONE;
        return {TRUE, had, false};
    });
}

// Selecting the selected item again, or deselecting one that is not, changes nothing.
MRESULT ItemList_SelectItem(HWND hwnd, const ListControl& control, SHORT index, bool selectIt)
{
    return modify(hwnd, control, FALSE, [&](ItemList& list) -> Outcome {
        // Comes before the index check because LIT_NONE, which clears whatever is selected, would
        // fail it.
        if (!selectIt && (index == LIT_NONE || index == list.selected))
            return select(list, LIT_NONE);
        if (!validIndex(list, index))
            return {FALSE};
        if (!selectIt)
            return {TRUE};
        return select(list, index);
    });
}

// The first selected item after `after` (LIT_FIRST: from the start).
MRESULT ItemList_QuerySelection(HWND hwnd, const ListControl& control, SHORT after)
{
    return read(hwnd, control, fromShort(LIT_NONE), [&](const ItemList& list) {
        // Passing the answer back as `after` ends a walk over the selection: with item 4 selected,
        // LIT_FIRST gives 4, and 4 then gives LIT_NONE.
        const bool found = list.selected != LIT_NONE && (after == LIT_FIRST || list.selected > after);
        return fromShort(found ? list.selected : LIT_NONE);
    });
}

// The item keeps its place and selection; a sorted list is not sorted again.
MRESULT ItemList_SetItemText(HWND hwnd, const ListControl& control, SHORT index, PCSZ text)
{
    return modify(hwnd, control, FALSE, [&](ItemList& list) -> Outcome {
        if (!validIndex(list, index))
            return {FALSE};
        list.items[index] = text ? text : "";
        return {TRUE, true, false};
    });
}

// mp1 (index, buffer size), mp2 the buffer; the answer is the length copied.
MRESULT ItemList_QueryItemText(HWND hwnd, const ListControl& control, MPARAM mp1, MPARAM mp2)
{
    const auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const std::size_t size = SHORT2FROMMP(mp1);
    char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
    if (!buffer || size == 0)
        return 0;
    return read(hwnd, control, MRESULT{0}, [&](const ItemList& list) {
        // One byte is kept for the terminator: "Monday" into a buffer of 5 gives "Mond" and the
        // answer 4. An invalid index gives an empty string and 0.
        const std::size_t n = validIndex(list, index) ? std::min(list.items[index].size(), size - 1) : 0;
        if (n)
            std::memcpy(buffer, list.items[index].data(), n);
        buffer[n] = '\0';
        return MRFROMSHORT(static_cast<USHORT>(n));
    });
}

MRESULT ItemList_QueryItemTextLength(HWND hwnd, const ListControl& control, SHORT index)
{
    // The length leaves out the terminator, so a buffer for the whole text needs one byte more.
    return read(hwnd, control, fromShort(LIT_ERROR), [&](const ItemList& list) {
        return validIndex(list, index) ? fromShort(static_cast<LONG>(list.items[index].size()))
                                       : fromShort(LIT_ERROR);
    });
}

MRESULT ItemList_QueryItemCount(HWND hwnd, const ListControl& control)
{
    return read(hwnd, control, MRESULT{0},
                [](const ItemList& list) { return fromShort(static_cast<LONG>(list.items.size())); });
}

}  // namespace

std::optional<MRESULT> ItemList_ListMessage(HWND hwnd, const ListControl& control, ULONG msg, MPARAM mp1,
                                            MPARAM mp2)
{
    switch (msg) {
    case LM_INSERTITEM:
        return ItemList_InsertItem(hwnd, control, itemIndexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM:
        return ItemList_DeleteItem(hwnd, control, itemIndexFrom(mp1));
    case LM_DELETEALL:
        return ItemList_DeleteAll(hwnd, control);
    case LM_SELECTITEM:
        return ItemList_SelectItem(hwnd, control, itemIndexFrom(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION:
        return ItemList_QuerySelection(hwnd, control, itemIndexFrom(mp1));
    case LM_SETITEMTEXT:
        return ItemList_SetItemText(hwnd, control, itemIndexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXT:
        return ItemList_QueryItemText(hwnd, control, mp1, mp2);
    case LM_QUERYITEMTEXTLENGTH:
        return ItemList_QueryItemTextLength(hwnd, control, itemIndexFrom(mp1));
    case LM_QUERYITEMCOUNT:
        return ItemList_QueryItemCount(hwnd, control);
    default:
        return std::nullopt;
    }
}

bool ItemList_Char(HWND hwnd, const ListControl& control, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!plainKeyDown(flags) || !enabledForUser(hwnd))
        return false;
    const USHORT key = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    const auto ch = static_cast<unsigned char>(SHORT1FROMMP(mp2) & 0xFF);
    // Digits, punctuation and code page characters count as letters here; space and control codes
    // do not.
    const bool letter = !(flags & KC_VIRTUALKEY) && (flags & KC_CHAR) && ch > ' ';
    if (!isMovementKey(key) && !letter)
        return false;
    // The list's even when it is empty, at its end, or no item starts with the
    // letter: a plain letter never reaches a dialog as a mnemonic from here.
    const bool used = true;
    modify(hwnd, control, FALSE, [&](ItemList& list) -> Outcome {
        if (list.items.empty())
            return {FALSE};
        const SHORT target = letter ? itemStartingWith(list, ch) : keyTarget(list, key);
        if (target == LIT_NONE)
            return {FALSE};
        return select(list, target);
    });
    return used;
}

bool ItemList_UserChoose(HWND hwnd, const ListControl& control, SHORT index)
{
    if (!enabledForUser(hwnd))
        return false;
    bool chosen = false;
    modify(hwnd, control, FALSE, [&](ItemList& list) -> Outcome {
        if (!validIndex(list, index))
            return {FALSE};
        // Also set when the item was already selected, where select reports no change; a double
        // click on it therefore still counts as a choice.
        chosen = true;
        return select(list, index);
    });
    return chosen;
}

}  // namespace pm
