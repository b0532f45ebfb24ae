// Relations between windows, window words, enumeration, classes and subclassing.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/pm/backend.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

using namespace pm;

namespace {
// Finds the neighbour by position in the parent's child list, which runs from the topmost window
// down: with children {A, B, C}, QW_NEXT of B is C and any other relation gives A. Past either end
// the answer is 0, as it is when the parent has no record. The caller must hold windowLock(),
// since the list is walked in place.
HWND sibling(const Window& w, LONG relation)
{
    Window* parent = findWindow(w.parent);
    if (!parent)
        return 0;
    auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), w.hwnd);
    if (it == list.end())
        return 0;
    if (relation == QW_NEXT)
        return it + 1 == list.end() ? 0 : *(it + 1);
    return it == list.begin() ? 0 : *(it - 1);
}

// Enumerations copy the child list when they begin, so destroying a window
// while walking is safe.
std::mutex enumMutex;
// Each handle maps to its copied child list and the index of the entry to hand out next. Both this
// map and nextEnum are touched only under enumMutex.
std::map<HENUM, std::pair<std::vector<HWND>, size_t>> enumerations;
HENUM nextEnum = 1;

// One body serves reading and writing: whichever of read and write is null is skipped. False means
// that nothing was copied either way, because the window is unknown, the index is negative or a T
// does not fit at that place.
template <typename T>
bool wordAccess(HWND hwnd, LONG index, T* read, const T* write)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w || index < 0)
        return false;
    if (index == QWL_USER) {
        // Where ULONG is narrower than a pointer, a ULONG read returns only the low part of the
        // word and a ULONG write clears the rest. A pointer kept here therefore has to go through
        // WinSetWindowPtr and WinQueryWindowPtr.
        if (read)
            *read = static_cast<T>(w->userWord);
        if (write)
            w->userWord = static_cast<std::uintptr_t>(*write);
        return true;
    }
    // Class words start after QWL_USER; the index counts bytes.
    size_t offset = static_cast<size_t>(index) - sizeof(ULONG);
    // An index below sizeof(ULONG) makes the subtraction above wrap round, so it is refused first.
    // With a 4-byte ULONG and 8 bytes of words, index 8 gives offset 4 and 4 + 4 just fits, while
    // index 9 gives 5 + 4 = 9 and fails. An 8-byte pointer at index 8 fails too, as 4 + 8 exceeds
    // 8.
    if (static_cast<size_t>(index) < sizeof(ULONG) || offset + sizeof(T) > w->windowWords.size())
        return false;
    // Copied bytewise because a byte index need not be aligned for T.
    if (read)
        std::memcpy(read, w->windowWords.data() + offset, sizeof(T));
    if (write)
        std::memcpy(w->windowWords.data() + offset, write, sizeof(T));
    return true;
}
}  // namespace

HWND WinQueryWindow(HWND hwnd, LONG relation)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (relation) {
    case QW_PARENT:
        return w->parent;
    case QW_OWNER:
        return w->owner;
    case QW_TOP:
        return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM:
        return w->children.empty() ? 0 : w->children.back();
    case QW_NEXT:
    case QW_PREV:
        // The lock taken above stays held through sibling(), which needs it.
        return sibling(*w, relation);
    default:
        return 0;
    }
}

HWND WinWindowFromID(HWND parent, ULONG id)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(parent);
    if (!w)
        return 0;
    for (HWND child : w->children) {
        Window* c = findWindow(child);
        // Only the low 16 bits of id count, so 0x10005 finds the child with id 5. Among children
        // with the same id the topmost wins, and one already being destroyed is passed over.
        if (c && c->id == static_cast<USHORT>(id) && !c->destroying)
            return child;
    }
    return 0;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    if (index == QWS_ID) {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        return w ? w->id : 0;
    }
    ULONG value = 0;
    // A whole ULONG is read and its low 16 bits kept, so the window words need room for a full
    // ULONG at this index. A failed read and a stored zero both give 0.
    return wordAccess<ULONG>(hwnd, index, &value, nullptr) ? static_cast<USHORT>(value) : 0;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    if (index == QWL_STYLE) {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        return w ? w->style : 0;
    }
    if (index == QWS_ID)
        return WinQueryWindowUShort(hwnd, index);
    ULONG value = 0;
    return wordAccess<ULONG>(hwnd, index, &value, nullptr) ? value : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value)
{
    if (index == QWL_STYLE) {
        {
            WindowLockGuard lock(windowLock());
            Window* w = findWindow(hwnd);
            if (!w)
                return FALSE;
            w->style = value;
        }
        // The inner block has released the lock by now, because the back end must not be called
        // with it held. The old style is not compared with the new one, so all three kinds of
        // change are reported.
        if (haveBackend())
            backend().windowChanged(hwnd, ChangeStyle | ChangeVisibility | ChangeEnabled);
        return TRUE;
    }
    return wordAccess<ULONG>(hwnd, index, nullptr, &value) ? TRUE : FALSE;
}

void* WinQueryWindowPtr(HWND hwnd, LONG index)
{
    std::uintptr_t value = 0;
    // A null result means either a failed access or a stored null pointer.
    return wordAccess<std::uintptr_t>(hwnd, index, &value, nullptr) ? reinterpret_cast<void*>(value)
                                                                    : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* value)
{
    auto raw = reinterpret_cast<std::uintptr_t>(value);
    return wordAccess<std::uintptr_t>(hwnd, index, nullptr, &raw) ? TRUE : FALSE;
}

HENUM WinBeginEnumWindows(HWND parent)
{
    std::vector<HWND> children;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(parent);
        if (!w)
            return 0;
        children = w->children;
    }
    // The window lock is already released here, so the two locks are never nested. Handles count
    // up from 1, which leaves 0 free to mean failure.
    std::lock_guard lock(enumMutex);
    HENUM handle = nextEnum++;
    enumerations[handle] = {std::move(children), 0};
    return handle;
}

HWND WinGetNextWindow(HENUM henum)
{
    for (;;) {
        HWND next = 0;
        {
            std::lock_guard lock(enumMutex);
            auto it = enumerations.find(henum);
            if (it == enumerations.end() || it->second.second >= it->second.first.size())
                return 0;
            // The position moves on while enumMutex is held, so two threads sharing a handle get
            // different entries.
            next = it->second.first[it->second.second++];
        }
        // Asked after enumMutex is released. A child destroyed since the copy was made is skipped:
        // from {A, B, C} with B gone, the calls give A, C and then 0. The finished list stays in
        // the map until WinEndEnumWindows.
        if (WinIsWindow(0, next))
            return next;
    }
}

BOOL WinEndEnumWindows(HENUM henum)
{
    std::lock_guard lock(enumMutex);
    return enumerations.erase(henum) ? TRUE : FALSE;
}

LONG WinQueryClassName(HWND hwnd, LONG bufferSize, char* buffer)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w || !w->windowClass) {
        buffer[0] = '\0';
        return 0;
    }
    const std::string& name = w->windowClass->name;
    // One byte is kept for the terminator: a 5-character name in a buffer of 5 is cut to 4, and 4
    // is returned.
    size_t n = std::min(name.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w || !proc)
        return nullptr;
    // The previous procedure is handed back so that the new one can pass messages on to it. The
    // class's own procedure is left as it was, so other windows of the class are unaffected.
    PFNWP old = w->proc;
    w->proc = proc;
    return old;
}
