// The options as one table: each with its spelling, what it does and its line
// of the usage text.
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr const char* kProgramName = "brinekeg";
constexpr const char* kProgramVersion = BRINEKEG_VERSION;

enum class Option {
    Help,
    Version,
    Desktop,
    ExportCsv
};

// One row drives both the parser, through spelling and value, and the usage text, through all but
// option.
struct OptionRow {
    const char* spelling;
    const char* value;  // the value's name in the usage text; null: the option takes none
    Option option;
    const char* usage;
};

// The rows are printed in this order. A second line of usage text is indented by 20 columns to
// meet PrintUsage's format: 2 spaces, 16 for the name, 2 spaces.
constexpr OptionRow kOptions[] = {
    {"--desktop", nullptr, Option::Desktop,
     "started from the desktop's menu: the catalogue is PIRATE.DAT in\n"
     "                    $XDG_DATA_HOME/brinekeg (~/.local/share/brinekeg when unset)"},
    {"--export-csv", "OUT", Option::ExportCsv,
     "write the catalogue to OUT as CSV (UTF-8, a header row, one row per\n"
     "                    entry) and exit; '-' is standard output; needs no display"},
    {"--help", nullptr, Option::Help, "show this help and exit"},
    {"--version", nullptr, Option::Version, "show the program's version and exit"},
};

// The row of "--name" or "--name=value"; *inlineValue points after the "="
// of the second, null for the first.
const OptionRow* findOption(const char* argument, const char** inlineValue)
{
    // Only the first '=' splits: "--export-csv=a=b.csv" gives a length of 12 and the value
    // "a=b.csv".
    const char* equals = std::strchr(argument, '=');
    const std::size_t length = equals ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    *inlineValue = equals ? equals + 1 : nullptr;
    // The lengths must agree before the characters are compared, so neither "--hel" nor "--helpme"
    // matches "--help".
    for (const OptionRow& row : kOptions)
        if (std::strlen(row.spelling) == length && std::strncmp(row.spelling, argument, length) == 0)
            return &row;
    return nullptr;
}

// The usage text's left column: the option and its value.
std::string usageName(const OptionRow& row)
{
    return row.value ? std::string(row.spelling) + " " + row.value : row.spelling;
}

// The second character is read only after a '-', so an empty argument is safe to test; it counts
// as a file name.
bool isOption(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

// Help and version win over everything else on the line, as they end the
// program before it does anything.
void apply(Option option, const char* value, CommandLine& line)
{
    // The result doesn't depend on the order of the options: help outranks version, version
    // outranks the export, and the export replaces only Run.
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
    // The value is never null here, since ParseCommandLine refuses the option without one. When it
    // is repeated, the last value stays.
    case Option::ExportCsv:
        line.exportCsv = value;
        if (line.action == CommandLineAction::Run)
            line.action = CommandLineAction::ExportCsv;
        break;
    }
}

// The caller returns this at once, so a bad option outranks even an earlier --help: "--help
// --bogus" is refused.
CommandLine refused(CommandLine line, std::string problem)
{
    line.problem = std::move(problem);
    line.action = CommandLineAction::Refuse;
    return line;
}

// Tries HOME, then the user's passwd entry, and takes only an absolute path from either; empty
// when both fail.
std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    struct passwd entry { };
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, and then only found is null. The
    // entry's strings lie in buffer, so the path must be copied into the returned string before
    // the function ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

}  // namespace

// dataFile and exportCsv point into argv, which must outlive the result.
CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* argument = argv[i];
        // Tested before isOption, which would take "--" for an option and have it refused as
        // unknown.
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(argument)) {
            const char* value = nullptr;
            const OptionRow* row = findOption(argument, &value);
            // A value given to an option that takes none is refused too: "--help=" yields an empty
            // but non-null value.
            if (!row || (value && !row->value))
                return refused(line, std::string("unknown option '") + argument + "'");
            if (row->value && !value) {
                if (i + 1 >= argc || !argv[i + 1])
                    return refused(line, std::string("option '") + row->spelling + "' needs " + row->value);
                // Moving i on keeps the value from being read again as an option or a file name;
                // "--export-csv --help" writes to a file called "--help".
                value = argv[++i];
            }
            // Catches both "--export-csv=" and a separate empty argument.
            if (row->value && value[0] == '\0')
                return refused(line, std::string("option '") + row->spelling + "' needs " + row->value +
                                         ", not an empty name");
            apply(row->option, value, line);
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
    // "--export-csv OUT" fills the 16 columns exactly; a longer name would push its text out of
    // line.
    for (const OptionRow& row : kOptions)
        std::fprintf(to, "  %-16s  %s\n", usageName(row).c_str(), row.usage);
    std::fprintf(to, "  %-16s  %s\n", "--", "end of the options: a DATA-FILE may start with '-'");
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
        // Without this check the result would be "/.local/share/brinekeg", a folder at the root.
        if (home.empty())
            return {};
        folder = home + "/.local/share";
    }
    return folder + "/brinekeg";
}
