// The drive configuration on arbitrary bytes: every drive read has an ASCII
// letter A to Z of its own and an absolute path, and every section left out
// is reported.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/dos/drives/drive_config.h"

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "drive_config_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dos::drives::DriveConfiguration config =
        dos::drives::ParseDriveConfiguration(text, "drives.conf", "/etc/brinekeg", "/home/jim");
    std::set<char> letters;
    for (const dos::drives::DriveSetting& drive : config.drives) {
        if (drive.letter < 'A' || drive.letter > 'Z') {
            Broken("a drive letter outside A to Z");
        }
        if (!letters.insert(drive.letter).second) {
            Broken("a letter given to two drives");
        }
        if (drive.path.empty() || drive.path.front() != '/') {
            Broken("a drive whose path is not absolute");
        }
        if (drive.capacity && drive.kind != dos::drives::DriveKind::Folder) {
            Broken("a capacity on a drive that is no folder");
        }
    }
    for (const dos::drives::DriveProblem& problem : config.problems) {
        if (problem.text.rfind("drives.conf:" + std::to_string(problem.line) + ": ", 0) != 0) {
            Broken("a problem that does not name its line");
        }
    }
    return 0;
}
