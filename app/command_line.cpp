// The options as one table: each with its spelling, what it does and its line
// of the usage text.
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* kProgramName = "brinekeg";
constexpr const char* kProgramVersion = BRINEKEG_VERSION;

enum class Option { Help, Version, Desktop };

struct OptionRow {
    const char* spelling;
    Option option;
    const char* usage;
};

constexpr OptionRow kOptions[] = {
    {"--desktop", Option::Desktop,
     "started from the desktop's menu: the catalogue is PIRATE.DAT in\n"
     "                 $XDG_DATA_HOME/brinekeg (~/.local/share/brinekeg when unset)"},
    {"--help", Option::Help, "show this help and exit"},
    {"--version", Option::Version, "show the program's version and exit"},
};

const OptionRow* findOption(const char* argument)
{
    for (const OptionRow& row : kOptions)
        if (std::strcmp(row.spelling, argument) == 0)
            return &row;
    return nullptr;
}

bool isOption(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

// Help and version win over everything else on the line, as they end the
// program before it does anything.
void apply(Option option, CommandLine& line)
{
    switch (option) {
    case Option::Help:
        line.action = CommandLineAction::ShowHelp;
        break;
    case Option::Version:
        if (line.action != CommandLineAction::ShowHelp)
            line.action = CommandLineAction::ShowVersion;
        break;
    case Option::Desktop:
        line.desktop = true;
        break;
    }
}

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(argument)) {
            const OptionRow* row = findOption(argument);
            if (!row) {
                line.problem = std::string("unknown option '") + argument + "'";
                line.action = CommandLineAction::Refuse;
                return line;
            }
            apply(row->option, line);
            continue;
        }
        if (!line.dataFile)
            line.dataFile = argument;  // further file names are ignored
    }
    return line;
}

void PrintUsage(std::FILE* to)
{
    std::fprintf(to, "Usage: %s [OPTION]... [DATA-FILE]\n", kProgramName);
    std::fprintf(to, "Keeps the catalogue of software on floppy disks and copies the disks.\n");
    std::fprintf(to, "The catalogue is DATA-FILE, else PIRATE.DAT in the current folder.\n\n");
    for (const OptionRow& row : kOptions)
        std::fprintf(to, "  %-13s  %s\n", row.spelling, row.usage);
    std::fprintf(to, "  %-13s  %s\n", "--", "end of the options: a DATA-FILE may start with '-'");
}

void PrintVersion(std::FILE* to)
{
    std::fprintf(to, "%s %s\n", kProgramName, kProgramVersion);
}

std::string DesktopDataFolder()
{
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const std::string home = homeDirectory();
        if (home.empty())
            return {};
        folder = home + "/.local/share";
    }
    return folder + "/brinekeg";
}
