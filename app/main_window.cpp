#include "app/main_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/commands.h"
#include "app/drive_problems_box.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/filter_line.h"
#include "catalog/layout_client.h"
#include "catalog/sort_columns.h"
#include "duplicate/dialogs/copy_progress_dialog.h"
#include "platform/pm/pm.h"
#include "platform/pm/session_end.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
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
            WinSetWindowText(descriptionPane, reinterpret_cast<CatalogRecord*>(note->pRecord)->commentText);
        return 0;
    }
    case CN_COLUMNTITLE: {
        // A title that has an order sorts as choosing that order in the sort dialog does.
        auto* note = static_cast<NOTIFYCOLUMNTITLE*>(PVOIDFROMMP(mp2));
        if (const char order = note && note->pFieldInfo ? SortOrderOfColumn(*note->pFieldInfo) : 0)
            ChooseSortOrder(detailsView, order);
        return 0;
    }
    default:
        return WinDefWindowProc(window, message, mp1, mp2);
    }
}

MRESULT onControl(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case ID_DETAILSVIEW:
        return onViewNotification(window, message, mp1, mp2);
    case ID_FILTERFIELD:
        if (SHORT2FROMMP(mp1) == EN_CHANGE) {
            FilterTextChanged();
            return 0;
        }
        break;
    default:
        break;
    }
    return WinDefWindowProc(window, message, mp1, mp2);
}

MRESULT onHelp()
{
    if (helpInstance)
        WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(HELP_PANEL_FONT), MPFROMSHORT(HM_RESOURCEID));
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

// How closing stands; process-wide, as the one main window is.
struct Closing {
    BOOL catalogueLoaded = FALSE;  // start-up has read the catalogue
    bool done = false;             // the quit message is posted
    int exitStatus = 0;
};

Closing closing;

void reportNotSaved()
{
    std::fprintf(stderr, "brinekeg: %s; the changes are lost\n", LastDataFileProblem().text.c_str());
    closing.exitStatus = kExitNotSaved;
}

// The catalogue is written only once start-up has read it, and only when it
// changed.
bool catalogueToSave()
{
    return closing.catalogueLoaded && catalogDirty;
}

// The save is tried on every close while the catalogue is dirty; Yes to the
// failure message keeps the window open, No leaves without it.
bool userStaysAfterFailedSave()
{
    if (!catalogueToSave())
        return false;
    ULONG failure = SaveCatalog(dataFilePath, detailsView);
    if (failure == 0)
        return false;
    // The message names no file: standard error says which, and why.
    if (failure == MSG_SAVE_ERROR)
        std::fprintf(stderr, "brinekeg: %s\n", LastDataFileProblem().text.c_str());
    if (ShowMessage(failure, MB_YESNO | MB_ICONEXCLAMATION) == MBID_YES)
        return true;
    if (!closing.done)
        reportNotSaved();
    return false;
}

// 2 to 4 of closing: the view's settings, the profile, the quit message.
void finishClosing(HWND window)
{
    readBackViewSettings();
    SaveSettings();
    WinPostMsg(window, WM_QUIT, 0, 0);
    closing.done = true;
}

MRESULT onClose(HWND window)
{
    if (closing.done)
        return 0;
    if (userStaysAfterFailedSave())
        return 0;
    // The session may have ended while message 8 or 9 waited.
    if (!closing.done)
        finishClosing(window);
    return 0;
}

// No one is there to ask: a changed catalogue is saved, a failure reported
// where a log would see it, and the program ends either way.
MRESULT onSessionEnd(HWND window, MPARAM mp1)
{
    if (closing.done)
        return 0;
    const auto why = static_cast<SessionEnd>(LONGFROMMP(mp1));
    std::fprintf(stderr, "brinekeg: %s: closing\n", PmSessionEndName(why));
    // A copy being written is stopped first, and said to be incomplete.
    CutCopyRunShort(PmSessionEndName(why));
    if (catalogueToSave()) {
        if (SaveCatalog(dataFilePath, detailsView) == 0)
            std::fprintf(stderr, "brinekeg: %s: saved\n", dataFilePath);
        else
            reportNotSaved();
    }
    finishClosing(window);
    // Without a display the drawing back end ends the process as soon as
    // this returns, with a status of its own; the one that says whether the
    // catalogue was saved is given here instead.
    if (why == SessionEnd::DisplayLost) {
        ReleaseDataFile();
        std::fflush(nullptr);
        std::_Exit(closing.exitStatus);
    }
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
        // Until start-up has read the catalogue, a command chosen while one
        // of its boxes waits would act on a catalogue not there yet.
        if (closing.catalogueLoaded)
            RunCommand(SHORT1FROMMP(mp1));
        return 0;
    case WM_CONTROL:
        return onControl(window, message, mp1, mp2);
    case WM_HELP:
        return onHelp();
    case WM_CLOSE:
        // The same for closing: the question on screen is answered first.
        return closing.catalogueLoaded ? onClose(window) : 0;
    case UM_SESSIONEND:
        return onSessionEnd(window, mp1);
    case UM_DRIVEPROBLEMS:
        OfferDriveProblems();
        UpdateMenuState();
        return 0;
    default:
        return WinDefWindowProc(window, message, mp1, mp2);
    }
}

void ResetClosing()
{
    closing = Closing{};
}

void SetCatalogueLoaded()
{
    closing.catalogueLoaded = TRUE;
}

int ClosingExitStatus()
{
    return closing.exitStatus;
}
