#include "app/main_window.h"

#include <cstring>

#include "app/commands.h"
#include "app/settings.h"
#include "app/shell_state.h"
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

MRESULT onClose(HWND window)
{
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
    case WM_HELP:
        return onHelp();
    case WM_CLOSE:
        return onClose(window);
    default:
        return WinDefWindowProc(window, message, mp1, mp2);
    }
}
