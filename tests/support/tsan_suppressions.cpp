// ThreadSanitizer sees only code built with it. Qt is not: the hand-overs
// between Qt's own threads (the pooled threads its painting and image
// conversion use) go through locks it cannot see, so their memory looks
// shared without order. Calls from Qt's libraries into the allocator and the
// string functions are therefore not checked; everything compiled here
// still is. Compiled into every test executable; unused without
// ThreadSanitizer.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n";
}
