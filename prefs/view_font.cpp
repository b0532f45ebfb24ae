#include "prefs/view_font.h"

#include <cstring>
#include <string>

#include "platform/pm/font_name_size.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"

namespace {
constexpr PCSZ kPreview = "Ahoy Mates!";
constexpr int kDefaultPointSize = 10;
constexpr USHORT kCodePage = 437;

// The view's font as the dialog opens on it: a point size and a family
// name; 10 points and no family when the view has no font to read.
struct CurrentFont {
    int pointSize = kDefaultPointSize;
    char family[kFontNameSizeBytes] = {};
};

CurrentFont readViewFont()
{
    char text[kFontNameSizeBytes] = {};
    WinQueryPresParam(detailsView, PP_FONTNAMESIZE, 0, nullptr, sizeof text, text, 0);
    CurrentFont current;
    if (auto parsed = pm::ParseFontNameSize(std::string_view(text, sizeof text))) {
        current.pointSize = parsed->pointSize;
        std::strncpy(current.family, parsed->face.c_str(), sizeof current.family - 1);
    }
    return current;
}

FONTDLG fontDialogFor(CurrentFont& current)
{
    FONTDLG fd{};
    fd.cbSize = sizeof fd;
    fd.hpsScreen = WinGetScreenPS(HWND_DESKTOP);
    fd.pszPreview = kPreview;
    fd.pszFamilyname = current.family;
    fd.usFamilyBufLen = sizeof current.family;
    fd.fxPointSize = MAKEFIXED(static_cast<SHORT>(current.pointSize), 0);
    fd.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_INITFROMFATTRS;
    fd.clrFore = CLR_BLACK;
    fd.clrBack = CLR_WHITE;
    fd.fAttrs.usCodePage = kCodePage;
    return fd;
}

// "size.Face" with the size's fraction dropped, the face cut so that the
// whole fits the setting.
void storeChoice(const FONTDLG& fd)
{
    std::string name =
        std::to_string(FIXEDINT(fd.fxPointSize)) + "." +
        std::string(fd.fAttrs.szFacename, strnlen(fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename));
    name.resize(std::min<std::size_t>(name.size(), kFontNameSizeBytes - 1));
    std::memset(fontNameSize, 0, sizeof fontNameSize);
    std::memcpy(fontNameSize, name.data(), name.size());
}
}  // namespace

BOOL ChooseViewFont(HWND client)
{
    CurrentFont current = readViewFont();
    FONTDLG fd = fontDialogFor(current);
    const HWND shown = WinFontDlg(HWND_DESKTOP, client, &fd);
    WinReleasePS(fd.hpsScreen);
    if (!shown)
        return FALSE;
    if (fd.lReturn != static_cast<LONG>(DID_OK))
        return TRUE;
    storeChoice(fd);
    // The view and the description pane inherit it; the client refits the pane.
    WinSetPresParam(client, PP_FONTNAMESIZE, kFontNameSizeBytes, fontNameSize);
    return TRUE;
}
