// A folder drive on a folder holding files of arbitrary names (the input, a
// name a line): listing it never throws, a copy's name is never taken for an
// original, and the next copy's name is free and numbered above every copy.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/standard_formats.h"

using namespace dos::drives;

namespace {

// Turns each input into files in one scratch folder, then asks a FolderDrive on that folder for
// its originals and its next copy name, writes a copy under that name and asks both again. The
// initializer makes the folder once, and every run reuses it, so a run starts by emptying it.
// Broken aborts the process, which is how a finding reaches the fuzzer.
std::string folder;

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "folder_names_fuzzer: %s\n", what);
    std::abort();
}

bool UsableName(std::string_view name)
{
    // A slash would name a path in some other folder, and a NUL would end the name early once it
    // is passed as a C string. 255 bytes is the usual limit for one name on Linux.
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::vector<std::string> NamesOf(std::string_view text)
{
    std::vector<std::string> names;
    // Only usable names count towards the 16; lines that are refused are passed over.
    while (!text.empty() && names.size() < 16) {
        const std::size_t end = text.find('\n');
        const std::string_view name = text.substr(0, end);
        if (UsableName(name)) {
            names.emplace_back(name);
        }
        // The newline goes with its line: "a\nb" loses two characters and leaves "b". A last line
        // without a newline takes all the rest, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return names;
}

void Empty()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern =
        (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                             : std::filesystem::temp_directory_path().string()) +
        "/brinekeg-folder-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        Broken("cannot make a scratch folder");
    }
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Empty();
    for (const std::string& name : NamesOf(std::string_view(reinterpret_cast<const char*>(data), size))) {
        // The temporary stream closes at the end of the statement, so the file is there before the
        // drive looks. A repeated name just writes the same file again.
        std::ofstream(folder + "/" + name) << "x";
    }
    FolderDrive drive(folder, DefaultFormat());
    const std::vector<std::string> originals = drive.originals();
    const std::optional<std::string> next = drive.nextCopyName();
    if (!next) {
        return 0;
    }
    if (std::filesystem::exists(folder + "/" + *next)) {
        Broken("the next copy's name is taken");
    }
    std::ofstream(folder + "/" + *next) << "a copy";
    if (drive.originals() != originals) {
        Broken("a copy is taken for an original");
    }
    const std::optional<std::string> after = drive.nextCopyName();
    // Comparing with next as well catches a repeated name even if writing the copy failed and no
    // such file exists.
    if (after && (*after == *next || std::filesystem::exists(folder + "/" + *after))) {
        Broken("the copy after it would take a name already there");
    }
    return 0;
}
