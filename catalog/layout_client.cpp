/*
 * Stacks the main client's children from the bottom up: description pane, details view, filter
 * line; visibility is read here, so show or hide the filter line before calling.
 */
#include "catalog/layout_client.h"

#include <algorithm>

#include "catalog/filter_line.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"

LONG paneLineHeight = 0;

void LayoutClient(LONG h)
{
    RECTL client;
    WinQueryWindowRect(mainClient, &client);
    LONG w = client.xRight;
    LONG height = client.yTop;
    // The filter line, while shown, takes the top; the rest is laid out below it.
    if (FilterLineShown()) {
        // Capped at the client's height, so the view's height is not driven below zero.
        const LONG line = std::min(FilterLineHeight(h), std::max<LONG>(height, 0));
        height -= line;
        PlaceFilterLine(height, w, line);
    }
    // With h 16 and height 76, the pane takes 0 to 16 and the view 16 to 76; below 32 the pane
    // gets no room.
    if (descriptionOn == 1 && height >= 2 * h) {
        WinSetWindowPos(descriptionPane, 0, 0, 0, w, h, SWP_MOVE | SWP_SIZE);
        WinSetWindowPos(detailsView, 0, 0, h, w, height - h, SWP_MOVE | SWP_SIZE);
    } else {
        WinSetWindowPos(descriptionPane, 0, 0, 0, 0, 0, SWP_SIZE);
        WinSetWindowPos(detailsView, 0, 0, 0, w, height, SWP_MOVE | SWP_SIZE);
    }
}
