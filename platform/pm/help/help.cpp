// The help manager: help instances (object windows of their own class),
// their association with application windows, and the answers to help
// requests through the help tables and the help library.
#include "platform/pm/help/help.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm/frame.h"
#include "platform/pm/help/help_internal.h"
#include "platform/pm/help/help_library.h"
#include "platform/pm/help/help_log.h"
#include "platform/pm/help/help_lookup.h"
#include "platform/pm/help/help_window.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr PCSZ helpInstanceClass = "PmHelpInstance";
// Results of the HM_* requests besides 0 (shown).
constexpr ULONG panelNotFound = 0x1002;
constexpr ULONG requestNotSupported = 0x1003;
// Owner and parent chains longer than this are taken to be a loop.
constexpr std::size_t maxChainLength = 64;

struct HelpInstance {
    HMODULE tableModule = NULLHANDLE;
    const HelpTableResource* table = nullptr;  // nullptr when the table is missing
    std::string windowTitle;
    bool showPanelId = false;
    std::optional<HelpLibrary> library;  // nullopt when it could not be loaded
    std::atomic<HWND> helpWindow{0};     // the frame that shows panels, once there is one
};

struct Registry {
    std::mutex mutex;
    std::map<HWND, std::shared_ptr<HelpInstance>> instances;
    std::map<HWND, HWND> associations;  // application window -> help instance
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::shared_ptr<HelpInstance> instanceOf(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.instances.find(hwnd);
    return it == r.instances.end() ? nullptr : it->second;
}

// hwnd, then its parents up to the top-level window, then that window's
// owner and its parents, and so on.
std::vector<HWND> windowChain(HWND hwnd)
{
    std::vector<HWND> chain;
    while (hwnd && !isDesktop(hwnd) && chain.size() < maxChainLength) {
        chain.push_back(hwnd);
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        hwnd = (parent && !isDesktop(parent)) ? parent : WinQueryWindow(hwnd, QW_OWNER);
    }
    return chain;
}

std::vector<USHORT> idsOf(const std::vector<HWND>& windows)
{
    std::vector<USHORT> ids;
    for (HWND hwnd : windows) {
        ids.push_back(WinQueryWindowUShort(hwnd, QWS_ID));
    }
    return ids;
}

std::string panelHeading(const HelpInstance& instance, USHORT id, const std::string& title)
{
    return instance.showPanelId ? std::to_string(id) + ": " + title : title;
}

// A new help window is owned by the window active when help was asked for.
void showInWindow(HWND hwnd, HelpInstance& instance, const HelpPage& page)
{
    HelpWindowSetup setup;
    setup.instance = hwnd;
    setup.usingPanel = instance.library ? instance.library->usingPanel : 0;
    setup.title = instance.windowTitle;
    instance.helpWindow =
        showHelpWindow(instance.helpWindow, WinQueryActiveWindow(HWND_DESKTOP), setup, page);
}

// Links to panels the library lacks are left out.
std::vector<HelpLink> linksOf(const HelpInstance& instance, const std::vector<USHORT>& panels)
{
    std::vector<HelpLink> links;
    for (USHORT id : panels) {
        if (const HelpPanel* target = instance.library->panel(id)) {
            links.push_back({id, panelHeading(instance, id, target->title)});
        }
    }
    return links;
}

ULONG displayPanel(HWND hwnd, HelpInstance& instance, USHORT id)
{
    const HelpPanel* panel = instance.library ? instance.library->panel(id) : nullptr;
    logHelpPanel({hwnd, id, panel != nullptr, panel ? panel->title : std::string()});
    HelpPage page;
    if (!panel) {
        page.heading = panelHeading(instance, id, "Help not found");
        page.text = "Help panel " + std::to_string(id) + " is not in the help library.";
        showInWindow(hwnd, instance, page);
        return panelNotFound;
    }
    page.heading = panelHeading(instance, id, panel->title);
    page.text = panel->text;
    page.fixedPitch = panel->fixedPitch;
    page.links = linksOf(instance, panel->links);
    page.linksHeading = "See also:";
    showInWindow(hwnd, instance, page);
    return 0;
}

// The index: a link to every panel, by title in alphabetical order. Logged
// as panel 0.
ULONG displayIndex(HWND hwnd, HelpInstance& instance)
{
    std::vector<const HelpPanel*> panels;
    if (instance.library) {
        for (const auto& [id, panel] : instance.library->panels) {
            panels.push_back(&panel);
        }
    }
    std::stable_sort(panels.begin(), panels.end(),
                     [](const HelpPanel* a, const HelpPanel* b) { return a->title < b->title; });
    HelpPage page;
    page.heading = "Help index";
    page.text = "Choose a topic with Tab and press Enter, or click it.";
    for (const HelpPanel* panel : panels) {
        page.links.push_back({panel->id, panelHeading(instance, panel->id, panel->title)});
    }
    logHelpPanel({hwnd, 0, true, "Help index"});
    showInWindow(hwnd, instance, page);
    return 0;
}

// A window's extended help (the active window's when none is given), looked
// up from the window with the focus inside it: a control that has a
// help-table entry of its own (a field of the main window, where F1 asks for
// extended help) has its own panel; every other focus finds the window's.
ULONG displayExtendedHelp(HWND hwnd, HelpInstance& instance, HWND window)
{
    if (!window) {
        window = WinQueryActiveWindow(HWND_DESKTOP);
    }
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    const std::vector<HWND> focusChain = focus ? windowChain(focus) : std::vector<HWND>{};
    if (window && std::find(focusChain.begin(), focusChain.end(), window) != focusChain.end()) {
        window = focus;
    }
    const USHORT panel = instance.table ? extendedPanelFor(*instance.table, idsOf(windowChain(window))) : 0;
    return panel ? displayPanel(hwnd, instance, panel) : panelNotFound;
}

ULONG displayKeysHelp(HWND hwnd, HelpInstance& instance)
{
    const USHORT panel = instance.library ? instance.library->keysPanel : 0;
    return panel ? displayPanel(hwnd, instance, panel) : panelNotFound;
}

// HM_DISPLAY_HELP: mp1 panel id, mp2 HM_RESOURCEID (panels by name are not
// supported). HM_EXT_HELP: mp1 the window whose extended help is wanted, 0
// for the active window. Each answers 0 when the panel was shown.
MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::shared_ptr<HelpInstance> instance = instanceOf(hwnd);
    if (!instance) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case HM_DISPLAY_HELP:
        if (SHORT1FROMMP(mp2) != HM_RESOURCEID) {
            return requestNotSupported;
        }
        return displayPanel(hwnd, *instance, SHORT1FROMMP(mp1));
    case HM_EXT_HELP:
        return displayExtendedHelp(hwnd, *instance, HWNDFROMMP(mp1));
    case HM_KEYS_HELP:
        return displayKeysHelp(hwnd, *instance);
    case HM_HELP_INDEX:
    case HM_HELP_CONTENTS:
        return displayIndex(hwnd, *instance);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

std::shared_ptr<HelpInstance> makeInstance(const HELPINIT& init)
{
    auto instance = std::make_shared<HelpInstance>();
    instance->tableModule = init.hmodHelpTableModule;
    if ((init.phtHelpTable & 0xFFFF0000u) == 0xFFFF0000u) {
        instance->table = findHelpTable(init.hmodHelpTableModule, init.phtHelpTable & 0xFFFFu);
    }
    instance->windowTitle = init.pszHelpWindowTitle ? init.pszHelpWindowTitle : "Help";
    instance->showPanelId = init.fShowPanelId == CMIC_SHOW_PANEL_ID;
    if (init.pszHelpLibraryName) {
        instance->library = findHelpLibrary(init.pszHelpLibraryName);
    }
    return instance;
}

const struct {
    USHORT command;
    ULONG request;
} systemCommandRequests[] = {
    {SC_HELPEXTENDED, HM_EXT_HELP},
    {SC_HELPKEYS, HM_KEYS_HELP},
    {SC_HELPINDEX, HM_HELP_INDEX},
};

}  // namespace

namespace {

// Shows the panel the help tables give for the window chain from start, or
// for menuItem when it is not 0.
bool showHelpFor(HWND start, USHORT menuItem)
{
    const HWND hwnd = WinQueryHelpInstance(start);
    const std::shared_ptr<HelpInstance> instance = instanceOf(hwnd);
    if (!instance || !instance->table) {
        return false;
    }
    const USHORT panel =
        panelForHelpRequest(instance->tableModule, *instance->table, idsOf(windowChain(start)), menuItem);
    if (!panel) {
        return false;
    }
    return WinSendMsg(hwnd, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID)) == 0;
}

}  // namespace

bool helpRequested(HWND window, MPARAM mp1, MPARAM mp2)
{
    // The request is about the control with the focus when it lies in the
    // same dialog or frame, else about the window the request reached.
    HWND start = window;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus && frameOf(focus) == frameOf(window)) {
        start = focus;
    }
    const USHORT menuItem = SHORT1FROMMP(mp2) == CMDSRC_MENU ? SHORT1FROMMP(mp1) : 0;
    return showHelpFor(start, menuItem);
}

bool helpForWindow(HWND window)
{
    return window && showHelpFor(window, 0);
}

bool helpForMenuItem(HWND menu, USHORT item)
{
    return item && showHelpFor(menu, item);
}

bool helpSystemCommand(HWND frame, USHORT command)
{
    const HWND hwnd = WinQueryHelpInstance(frame);
    if (!hwnd) {
        return false;
    }
    for (const auto& entry : systemCommandRequests) {
        if (entry.command == command) {
            return WinSendMsg(hwnd, entry.request, MPFROMHWND(frame), 0) == 0;
        }
    }
    return false;
}

}  // namespace pm

using namespace pm;

HWND WinCreateHelpInstance(HAB hab, HELPINIT* init)
{
    if (!init) {
        return 0;
    }
    WinRegisterClass(hab, helpInstanceClass, HelpInstanceProc, 0, 0);
    const HWND hwnd =
        WinCreateWindow(HWND_OBJECT, helpInstanceClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    if (!hwnd) {
        return 0;
    }
    std::shared_ptr<HelpInstance> instance = makeInstance(*init);
    init->ulReturnCode = instance->library ? 0 : PMHERR_LOAD_LIBRARY;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.instances.emplace(hwnd, std::move(instance));
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND helpInstance)
{
    std::shared_ptr<HelpInstance> instance;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.instances.find(helpInstance);
        if (it == r.instances.end()) {
            return FALSE;
        }
        instance = std::move(it->second);
        r.instances.erase(it);
        std::erase_if(r.associations, [helpInstance](const auto& a) { return a.second == helpInstance; });
    }
    if (const HWND helpWindow = instance->helpWindow; helpWindow && WinIsWindow(0, helpWindow)) {
        WinDestroyWindow(helpWindow);
    }
    WinDestroyWindow(helpInstance);
    return TRUE;
}

// Instance 0 ends the window's association.
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND appWindow)
{
    if (!WinIsWindow(0, appWindow)) {
        return FALSE;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!helpInstance) {
        r.associations.erase(appWindow);
        return TRUE;
    }
    if (!r.instances.count(helpInstance)) {
        return FALSE;
    }
    r.associations[appWindow] = helpInstance;
    return TRUE;
}

HWND WinQueryHelpInstance(HWND appWindow)
{
    const std::vector<HWND> chain = windowChain(appWindow);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (HWND hwnd : chain) {
        auto it = r.associations.find(hwnd);
        if (it != r.associations.end() && r.instances.count(it->second)) {
            return it->second;
        }
    }
    return 0;
}
