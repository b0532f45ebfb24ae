// File replacement that a crash can never leave half-written. Every file the
// program replaces (the data file, the user profile) goes through
// ReplacementFile.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

// How the new content reaches the file's place.
enum class ReplacementWay {
    Rename,   // a new file beside it, renamed over it once complete
    InPlace,  // the folder cannot take a new file: the old one is rewritten, flushed
};

// A replacement under way. The new content is written to `file`; nothing
// reaches `target` before commitReplacement.
struct ReplacementFile {
    std::FILE* file = nullptr;       // the new content goes here
    std::unique_ptr<char[]> buffer;  // file's own buffer (Rename), outlives it
    std::string target;              // the file replaced: a symbolic link's final target
    std::string temporary;           // the new file beside target (Rename only)
    ReplacementWay way = ReplacementWay::Rename;
    bool keepMode = false;      // there is an old file whose permissions the new one takes
    mode_t mode = 0;            // those permissions
    off_t oldSize = 0;          // of the old file
    int targetFd = -1;          // InPlace: the old file, open for writing
    char* collected = nullptr;  // InPlace: the content, gathered before the old file is touched
    std::size_t collectedSize = 0;
    int error = 0;                // errno of the step that failed, 0 while none did
    const char* failedStep = "";  // what was being done then, for the user

    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();  // abandons a replacement neither committed nor abandoned
};

// Starts replacing the file at path. A symbolic link stays a link: the file
// it points to (also one that does not exist yet) is replaced, in its own
// folder. Refused (false, error set) when path is there but is no plain
// file, or when the user could not write that file in place: a
// write-protected file is never renamed over. The new file has a fixed name
// per file (temporaryNameFor), so a replacement cut short by a crash is
// overwritten by the next one; the caller makes sure that only one process
// replaces a given file at a time. A folder that cannot take the new file
// makes a writable old file be rewritten in place instead. A file made anew
// gets newFileMode less the umask; an old file's permissions are kept.
bool openReplacement(ReplacementFile& replacement, const std::string& path, mode_t newFileMode);

// Puts the new content in place and on disk: flushes and syncs the new file,
// gives it the old one's permissions, renames it over the target and syncs
// the folder (or, in place, writes, truncates and syncs the old file). False
// with error set on any failure; before the rename the old file is then
// untouched and the new one removed.
bool commitReplacement(ReplacementFile& replacement);

// Closes and removes the new file; the target stays as it was.
void abandonReplacement(ReplacementFile& replacement);

// The file a path names once every symbolic link on its last component is
// followed, also a link whose target does not exist. Relative links count
// from the link's own folder. nullopt (errno ELOOP) for a loop of links.
std::optional<std::string> resolveLinks(const std::string& path);

// The name of the new file that replaces target: beside it, fixed.
std::string temporaryNameFor(const std::string& target);

// The whole replacement for content held in memory.
bool replaceFileAtomically(const std::string& path, std::string_view content, mode_t newFileMode);

// Creates path and its missing parents with the given mode; true if it
// exists as a directory afterwards.
bool makeDirectories(const std::string& path, unsigned mode);

// The system calls a replacement makes, one per step, so that tests can make
// any one of them fail.
struct ReplacementCalls {
    int (*open)(const char* path, int flags, mode_t mode);  // creating the new file
    int (*fflush)(std::FILE* file);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fclose)(std::FILE* file);
    int (*rename)(const char* from, const char* to);
    int (*syncDirectory)(const char* directory);
};

extern ReplacementCalls replacementCalls;
extern const ReplacementCalls systemReplacementCalls;

}  // namespace base
