// Column titles: a click on one is told to the owner, the columns are
// walked by the program, and a change of their descriptions (the sort mark)
// is redrawn.
#include <algorithm>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"

namespace pm {

namespace {

constexpr MRESULT kErrorColumn = ~MRESULT(0);

}  // namespace

MRESULT Container_UserTitleClick(ContainerState& state, ULONG column)
{
    Container_ForgetTyped(state);
    if (column >= state.columns.size())
        return 0;
    NOTIFYCOLUMNTITLE notify{state.hwnd, state.columns[column]};
    notifyOwner(state.hwnd, CN_COLUMNTITLE, MPFROMP(&notify));
    return 0;
}

MRESULT Container_InvalidateDetailFieldInfo(ContainerState& state)
{
    controlChanged(state.hwnd, ChangeControl);
    return TRUE;
}

MRESULT Container_QueryDetailFieldInfo(ContainerState& state, PFIELDINFO column, USHORT command)
{
    const auto& columns = state.columns;
    switch (command) {
    case CMA_FIRST:
        return columns.empty() ? 0 : MRFROMP(columns.front());
    case CMA_LAST:
        return columns.empty() ? 0 : MRFROMP(columns.back());
    case CMA_NEXT:
    case CMA_PREV: {
        auto at = std::find(columns.begin(), columns.end(), column);
        if (at == columns.end())
            return kErrorColumn;
        if (command == CMA_NEXT)
            return at + 1 == columns.end() ? 0 : MRFROMP(*(at + 1));
        return at == columns.begin() ? 0 : MRFROMP(*(at - 1));
    }
    default:
        return kErrorColumn;
    }
}

}  // namespace pm
