// Leak checks pass over the catalogue entries that live until the process
// ends: the program does not free them one by one at exit (their records go
// with the view), so tests that run the whole program would report them.
// Compiled into every test executable; unused without LeakSanitizer.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:ReadEntry\n"
           "leak:AddSoftware\n";
}
