/*
 * Exports the catalogue without opening a window: loads the strings that reading needs, settles
 * which data file is meant, then has the CSV written. Each step that fails ends the run through
 * fail, which keeps standard output free for the CSV.
 */
#include "app/export_command.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "catalog/csv_export.h"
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

int fail(const std::string& why)
{
    std::fprintf(stderr, "brinekeg: %s\n", why.c_str());
    return kExitStartupFailed;
}

}  // namespace

int RunExportCsv(const CommandLine& line)
{
    if (!LoadCatalogueStrings())
        return fail("cannot load its own resources");
    const std::string dataFile = dataFileOf(line);
    if (dataFile.empty())
        return fail("there is no home folder for the desktop's catalogue");
    std::string problem;
    if (!ExportCatalogCsv(dataFile.c_str(), line.exportCsv, &problem))
        return fail(problem);
    return kExitOk;
}
