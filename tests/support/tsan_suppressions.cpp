// ThreadSanitizer sees only code built with it. Qt is not, nor are the
// libraries the real program draws through (the X client libraries under
// Qt's xcb platform, GLib's event loop, libdbus and Qt's D-Bus for the
// accessibility bridge): their hand-overs between their own threads go
// through locks and atomics it cannot see, or see only in part (a lock
// taken in one library and released from another), so their memory looks
// shared without order. Calls from those libraries into the allocator, the
// locks and the string functions are therefore not checked; GLib's only
// have their races left unreported, since its wake-ups (an eventfd) are what
// orders a call handed to the GUI thread through Qt's event loop. Everything
// compiled here is still checked. Compiled into every test executable and, in a
// sanitizer build, into the program and the start-up benchmark's bare Qt
// window, which tests start on a real X server; unused without
// ThreadSanitizer.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n"
           "called_from_lib:libQt6XcbQpa.so.6\n"
           "called_from_lib:libxcb.so.1\n"
           "called_from_lib:libX11.so.6\n"
           "called_from_lib:libX11-xcb.so.1\n"
           "called_from_lib:libXcursor.so.1\n"
           "called_from_lib:libXfixes.so.3\n"
           "called_from_lib:libXrender.so.1\n"
           "race:libglib-2.0.so.0\n"
           "called_from_lib:libdbus-1.so.3\n"
           "called_from_lib:libQt6DBus.so.6\n";
}
