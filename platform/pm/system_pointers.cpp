#include "platform/pm/system_pointers.h"

#include <algorithm>
#include <iterator>

namespace {

// Apart from the loader's pointer handles, so a system handle never names a
// loaded picture.
constexpr HPOINTER systemPointerBase = 0x7FFF0000;

constexpr LONG knownSystemPointers[] = {
    SPTR_ARROW, SPTR_ICONINFORMATION, SPTR_ICONQUESTION, SPTR_ICONERROR, SPTR_ICONWARNING,
};

bool isKnown(LONG id)
{
    return std::find(std::begin(knownSystemPointers), std::end(knownSystemPointers), id) !=
           std::end(knownSystemPointers);
}

}  // namespace

HPOINTER WinQuerySysPointer(HWND, LONG id, BOOL)
{
    return isKnown(id) ? systemPointerBase + static_cast<HPOINTER>(id) : NULLHANDLE;
}

namespace pm {

LONG systemPointerId(HPOINTER pointer)
{
    if (pointer <= systemPointerBase)
        return 0;
    const LONG id = static_cast<LONG>(pointer - systemPointerBase);
    return isKnown(id) ? id : 0;
}

}  // namespace pm
