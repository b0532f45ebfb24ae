#include "catalog/filter_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "catalog/catalog_state.h"
#include "catalog/entry_filter.h"
#include "catalog/layout_client.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {

// As long as the longest text searched, the comment.
constexpr SHORT kFilterTextLimit = 80;
// Pixels of the entry's frame and margin above and below one line of text.
constexpr LONG kFieldFrame = 4;
constexpr LONG kTextBuffer = kFilterTextLimit + 1;

HWND filterField()
{
    return WinWindowFromID(mainClient, ID_FILTERFIELD);
}

HWND filterLabel()
{
    return WinWindowFromID(mainClient, ID_FILTERLABEL);
}

// The label and the entry, made hidden: the label first, so that it comes
// before the entry among the client's children and names it.
HWND createFilterLine()
{
    char label[32] = {};
    WinLoadString(hab, NULLHANDLE, STR_FILTER_LABEL, sizeof label, label);
    WinCreateWindow(mainClient, WC_STATIC, label, SS_TEXT | DT_VCENTER, 0, 0, 0, 0, mainClient, HWND_BOTTOM,
                    ID_FILTERLABEL, nullptr, nullptr);
    HWND field = WinCreateWindow(mainClient, WC_ENTRYFIELD, "", ES_LEFT | ES_AUTOSCROLL | ES_MARGIN, 0, 0, 0,
                                 0, mainClient, HWND_BOTTOM, ID_FILTERFIELD, nullptr, nullptr);
    if (!field)
        return 0;
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(kFilterTextLimit), 0);
    // The entry's own procedure is kept in the entry's window word.
    WinSetWindowPtr(field, QWL_USER, reinterpret_cast<void*>(WinSubclassWindow(field, FilterFieldProc)));
    return field;
}

std::string filterText()
{
    char text[kTextBuffer] = {};
    WinQueryWindowText(filterField(), sizeof text, text);
    return text;
}

// The title while `shown` of all entries show.
void showCounts(ULONG shown)
{
    char shownText[16];
    char allText[16];
    FormatGroupedCount(shown, shownText, sizeof shownText);
    FormatGroupedCount(entryCount, allText, sizeof allText);
    char format[64] = {};
    WinLoadString(hab, NULLHANDLE, STR_FILTER_TITLE, sizeof format, format);
    char title[kAppNameSize + sizeof format + 2 * sizeof shownText];
    std::snprintf(title, sizeof title, format, appName, shownText, allText);
    WinSetWindowText(mainFrame, title);
}

void showAllEntries()
{
    WinSendMsg(detailsView, CM_FILTER, 0, 0);
    WinSetWindowText(mainFrame, appName);
}

// Every entry again, the line hidden, the focus back in the view.
void endFilter()
{
    if (!FilterLineShown())
        return;  // ended already (Escape empties the line, whose change ends it first)
    showAllEntries();
    WinSetFocus(HWND_DESKTOP, detailsView);
    WinShowWindow(filterField(), FALSE);
    WinShowWindow(filterLabel(), FALSE);
    LayoutClient(paneLineHeight);
}

bool filterOn()
{
    return FilterLineShown() && !MakeEntryFilter(filterText().c_str()).words.empty();
}

LONG labelWidth(HWND label)
{
    HPS hps = WinGetPS(mainClient);
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    // The label's letters and a blank either side.
    return metrics.lAveCharWidth * (WinQueryWindowTextLength(label) + 2);
}

}  // namespace

void ShowFilterLine()
{
    HWND field = filterField();
    if (!field)
        field = createFilterLine();
    if (!field)
        return;
    if (!FilterLineShown()) {
        WinShowWindow(filterLabel(), TRUE);
        WinShowWindow(field, TRUE);
        LayoutClient(paneLineHeight);
    }
    WinSetFocus(HWND_DESKTOP, field);
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, kFilterTextLimit), 0);
}

bool FilterLineShown()
{
    // Its own style: the frame may be hidden or minimised meanwhile.
    HWND field = filterField();
    return field && (WinQueryWindowULong(field, QWL_STYLE) & WS_VISIBLE);
}

LONG FilterLineHeight(LONG lineHeight)
{
    return lineHeight + 2 * kFieldFrame;
}

void PlaceFilterLine(LONG y, LONG width, LONG height)
{
    HWND label = filterLabel();
    const LONG labelCx = std::min(labelWidth(label), width);
    WinSetWindowPos(label, 0, 0, y, labelCx, height, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(filterField(), 0, labelCx, y, width - labelCx, height, SWP_MOVE | SWP_SIZE);
}

void FilterTextChanged()
{
    if (!FilterLineShown())
        return;
    const std::string text = filterText();
    if (text.empty()) {
        endFilter();
        return;
    }
    const EntryFilter filter = MakeEntryFilter(text.c_str());
    if (filter.words.empty()) {
        showAllEntries();  // only blanks: nothing to look for yet
        return;
    }
    const MRESULT shown =
        WinSendMsg(detailsView, CM_FILTER, MPFROMP(reinterpret_cast<void*>(FilterRecord)), MPFROMP(&filter));
    showCounts(static_cast<ULONG>(shown));
}

void UpdateFilterTitle()
{
    if (filterOn())
        showCounts(static_cast<ULONG>(WinSendMsg(detailsView, CM_QUERYSHOWNCOUNT, 0, 0)));
}

void FormatGroupedCount(ULONG count, char* buffer, ULONG size)
{
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    std::snprintf(buffer, size, "%s", grouped.c_str());
}

MRESULT FilterFieldProc(HWND field, ULONG message, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if (message == WM_CHAR && (flags & KC_VIRTUALKEY) && !(flags & (KC_KEYUP | KC_ALT | KC_CTRL))) {
        switch (SHORT2FROMMP(mp2)) {
        case VK_ESC:
            WinSetWindowText(field, "");  // its EN_CHANGE ends the filter,
            endFilter();                  // or this, when it was empty already
            return TRUE;
        case VK_ENTER:
        case VK_NEWLINE:
            WinSetFocus(HWND_DESKTOP, detailsView);
            return TRUE;
        default:
            break;
        }
    }
    auto own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(field, QWL_USER));
    return own ? own(field, message, mp1, mp2) : WinDefWindowProc(field, message, mp1, mp2);
}
