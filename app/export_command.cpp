#include "app/export_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "catalog/csv_export.h"
#include "catalog/export_target.h"
#include "platform/base/instance_lock.h"
#include "program_state/shell_state.h"

namespace {

// The data file as the program would open it; nothing is created for it.
std::string dataFileOf(const CommandLine& line)
{
    if (line.dataFile)
        return line.dataFile;
    if (line.desktop) {
        const std::string folder = DesktopDataFolder();
        // Empty tells RunExportCsv that no home was found; dataFilePath still holds the default
        // name here.
        return folder.empty() ? std::string() : folder + '/' + dataFilePath;
    }
    return dataFilePath;
}

int fail(const std::string& why, int status = kExitStartupFailed)
{
    std::fprintf(stderr, "brinekeg: %s\n", why.c_str());
    return status;
}

// A running program keeps its changes until it closes: the export reads
// the file as it was last saved, and says so.
void warnOfRunningInstance(const std::string& dataFile)
{
    if (base::lockHeldByOther(dataFile))
        std::fprintf(stderr,
                     "brinekeg: %s: in use by a running Brinekeg; its unsaved changes are not in the CSV\n",
                     dataFile.c_str());
}

}  // namespace

int RunExportCsv(const CommandLine& line)
{
    if (!LoadCatalogueStrings())
        return fail("cannot load its own resources");
    const std::string dataFile = dataFileOf(line);
    if (dataFile.empty())
        return fail("there is no home folder for the desktop's catalogue");
    // A CSV over a catalogue would lose it: refused like a wrong argument,
    // before anything is read or written.
    if (const std::optional<std::string> refusal = ExportTargetRefusal(dataFile, line.exportCsv))
        return fail(*refusal, kExitBadArguments);
    warnOfRunningInstance(dataFile);
    std::string problem;
    if (!ExportCatalogCsv(dataFile.c_str(), line.exportCsv, &problem))
        return fail(problem);
    return kExitOk;
}
