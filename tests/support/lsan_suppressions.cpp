// Leak checks pass over the catalogue entries that live until the process
// ends: the program does not free them one by one at exit (their records go
// with the view), so tests that run the whole program would report them.
// Also over fontconfig's own cache of the fonts it has matched, and
// libdbus's connection to the session bus that Qt's accessibility bridge
// opens, both kept for the process's life. Compiled into every test
// executable and, in a sanitizer build, into the program and the start-up
// benchmark's bare Qt window, which tests start as processes of their own;
// unused without LeakSanitizer.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:EntryRoom::Make\n"
           "leak:SoftwareEntry::OwnTexts\n"
           "leak:AddSoftware\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
