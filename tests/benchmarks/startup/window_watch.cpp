/*
 * Speaks raw XCB to one X server to find the moment a child process first answers a ping. The
 * constructor connects, selects events on the root window and interns the atoms;
 * WaitForFirstAnswer then pulls events through nextEvent, pings the first ordinary window mapped
 * and stops at the message isPingAnswer accepts. AskToClose sends its request by the same route as
 * the ping. These methods use connection_ unchecked, so connected() must be true before they are
 * called.
 */
#include "tests/benchmarks/startup/window_watch.h"

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace startup_benchmark {

namespace {

// The poll on the X socket does not wake when the child exits, so waits are cut into slices and
// the child is looked at between them. An event still ends a slice at once, so this does not
// coarsen the timing.
constexpr auto kChildCheck = std::chrono::milliseconds(20);

bool hasExited(pid_t child)
{
    siginfo_t info{};
    // WNOWAIT leaves the child to be reaped, so the caller's own waitpid still gets its status.
    // With WNOHANG, waitid also returns 0 when nothing has ended; the zeroed si_pid tells the two
    // apart.
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

}  // namespace

WindowWatch::WindowWatch(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect hands back an object even on failure, and that too must be disconnected.
    // connection_ then stays null, which is what connected() reports.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Structure notify: the toolkit sends its answer to the root window for
    // that mask (and for the window manager's redirect, which no one holds here).
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    wmProtocols_ = atom("WM_PROTOCOLS");
    wmDeleteWindow_ = atom("WM_DELETE_WINDOW");
    netWmPing_ = atom("_NET_WM_PING");
    xcb_flush(connection_);
}

WindowWatch::~WindowWatch()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t WindowWatch::atom(const char* name)
{
    // The 0 means the atom is created if no client has interned it yet, so it is valid before a
    // toolkit program has run on this server.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

std::string WindowWatch::titleOf(xcb_window_t window)
{
    // The length counts 32-bit units, so 256 reads up to 1024 bytes. The value has no terminating
    // null, hence the explicit length below. A window that is gone or has no title gives an empty
    // string.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

void WindowWatch::sendProtocolMessage(xcb_window_t window, xcb_atom_t protocol)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmProtocols_;
    message.data.data32[0] = protocol;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = window;
    // No event mask: delivered to the client that made the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

// The toolkit answers a ping by sending it back to the root window, the
// window named in it kept.
bool WindowWatch::isPingAnswer(const xcb_generic_event_t* event, xcb_window_t pinged) const
{
    // The server sets the top bit of the type on events sent by another client, as the ping's
    // answer is; without the mask it would never match.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->window == root_ && message->type == wmProtocols_ && message->format == 32 &&
           message->data.data32[0] == netWmPing_ && message->data.data32[2] == pinged;
}

xcb_generic_event_t* WindowWatch::nextEvent(Clock::time_point until)
{
    for (;;) {
        // The queue comes before the poll: while titleOf waits for its reply, xcb may already have
        // read events off the socket, and poll would then sleep although one is waiting.
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            return event;
        if (xcb_connection_has_error(connection_))
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return nullptr;
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(std::max<long long>(1, left.count())));
    }
}

FirstAnswer WindowWatch::WaitForFirstAnswer(pid_t child, const std::string& title, Clock::time_point deadline)
{
    FirstAnswer result;
    xcb_window_t pinged = 0;
    while (Clock::now() < deadline) {
        if (hasExited(child)) {
            result.problem = "the program ended before it answered";
            return result;
        }
        // Near the end the deadline wins: with 5 ms left the wait is 5 ms, not 20.
        xcb_generic_event_t* event = nextEvent(std::min(deadline, Clock::now() + kChildCheck));
        if (!event)
            continue;
        // Taken before the event is examined, so that handling it adds nothing to the measured
        // time.
        const Clock::time_point at = Clock::now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // map points into the event, so both values are copied out before it is freed.
            const xcb_window_t window = map->window;
            const bool popup = map->override_redirect;
            std::free(event);
            if (popup)
                continue;  // menus and tooltips: no window manager would see them either
            // The ping goes first, so that reading the title costs nothing measured.
            if (!pinged)
                sendProtocolMessage(window, netWmPing_);
            const std::string shown = titleOf(window);
            // Windows mapped after the ping are checked too, so a message box over a main window
            // that has not answered yet also ends the wait. A second window with the right title
            // passes, but pinged keeps the first.
            if (shown != title) {
                result.problem = "a window titled \"" + shown + "\" appeared before the main window answered";
                return result;
            }
            pinged = pinged ? pinged : window;
            continue;
        }
        const bool answer = pinged && isPingAnswer(event, pinged);
        std::free(event);
        if (answer) {
            result.answered = true;
            result.at = at;
            result.window = pinged;
            return result;
        }
    }
    result.problem = pinged ? "the main window was shown but never answered" : "no main window was shown";
    return result;
}

void WindowWatch::AskToClose(xcb_window_t window)
{
    sendProtocolMessage(window, wmDeleteWindow_);
    // Drops only what has already arrived, without waiting. Unmap and destroy events that come
    // later are harmless, as the next WaitForFirstAnswer ignores everything but maps and the
    // answer to its own ping.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

}  // namespace startup_benchmark
