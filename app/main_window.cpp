#include "app/main_window.h"

#include <cstring>

#include "app/commands.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/layout_client.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"

namespace {
// Bits of the presentation-parameter id that the font's id (15) and the
// colour ids share.
constexpr ULONG kLayoutAffectingBits = 0x000F;

MRESULT onCreate(HWND window)
{
    // The whole buffer goes over, also when it is empty.
    WinSetPresParam(window, PP_FONTNAMESIZE, kFontNameSizeBytes, fontNameSize);
    return 0;
}

MRESULT onPresParamChanged(HWND window, MPARAM mp1)
{
    if (LONGFROMMP(mp1) & kLayoutAffectingBits) {
        HPS hps = WinGetPS(window);
        FONTMETRICS metrics{};
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        paneLineHeight = metrics.lMaxAscender + metrics.lMaxDescender;
        LayoutClient(paneLineHeight);
    }
    return 0;
}

MRESULT onViewNotification(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT2FROMMP(mp1)) {
    case CN_ENTER:
        // Posted, so that Change runs after the notification has returned.
        WinPostMsg(mainClient, WM_COMMAND, MPFROMSHORT(IDM_CHANGE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return 0;
    case CN_EMPHASIS: {
        auto* note = static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2));
        if (note && note->pRecord && (note->fEmphasisMask & CRA_SELECTED))
            WinSetWindowText(descriptionPane,
                             reinterpret_cast<CatalogRecord*>(note->pRecord)->commentText);
        return 0;
    }
    default:
        return WinDefWindowProc(window, message, mp1, mp2);
    }
}

MRESULT onControl(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == ID_DETAILSVIEW)
        return onViewNotification(window, message, mp1, mp2);
    return WinDefWindowProc(window, message, mp1, mp2);
}

MRESULT onHelp()
{
    if (helpInstance)
        WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(HELP_PANEL_FONT),
                   MPFROMSHORT(HM_RESOURCEID));
    return 0;
}

void readBackViewSettings()
{
    WinQueryPresParam(detailsView, PP_FONTNAMESIZE, 0, nullptr, kFontNameSizeBytes, fontNameSize, 0);
    if (!std::memchr(fontNameSize, '\0', kFontNameSizeBytes))
        fontNameSize[kFontNameSizeBytes - 1] = '\0';
    WinQueryPresParam(detailsView, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof colorFore, &colorFore, 0);
    WinQueryPresParam(detailsView, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof colorBack, &colorBack, 0);
}

// The save is tried on every close while the catalogue is dirty; Yes to the
// failure message keeps the window open.
bool userStaysAfterFailedSave()
{
    if (!catalogDirty)
        return false;
    ULONG failure = SaveCatalog(dataFilePath, detailsView);
    return failure != 0 && ShowMessage(failure, MB_YESNO | MB_ICONEXCLAMATION) == MBID_YES;
}

MRESULT onClose(HWND window)
{
    if (userStaysAfterFailedSave())
        return 0;
    readBackViewSettings();
    SaveSettings();
    WinPostMsg(window, WM_QUIT, 0, 0);
    return 0;
}
}  // namespace

MRESULT MainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(window);
    case WM_SIZE:
        LayoutClient(paneLineHeight);
        return 0;
    case WM_PRESPARAMCHANGED:
        return onPresParamChanged(window, mp1);
    case WM_COMMAND:
        RunCommand(SHORT1FROMMP(mp1));
        return 0;
    case WM_CONTROL:
        return onControl(window, message, mp1, mp2);
    case WM_HELP:
        return onHelp();
    case WM_CLOSE:
        return onClose(window);
    default:
        return WinDefWindowProc(window, message, mp1, mp2);
    }
}
