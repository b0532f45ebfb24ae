/*
 * Turns the text of the drives file into drive settings sorted by letter and a list of problems,
 * and turns a setting into a drive back end. ReadDriveConfigurationFile hands the text it read to
 * ParseDriveConfiguration, which feeds a Parser line by line; if the text can't be read, the
 * default drives take its place. The parser gathers one section at a time and judges it as a whole
 * when the next heading or the end of the text closes it. Mistakes go into the problem list, so
 * one bad section doesn't cost the user the others.
 */
#include "platform/dos/drives/drive_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/base/ascii.h"
#include "platform/base/user_directories.h"
#include "platform/base/whole_file.h"
#include "platform/dos/drives/floppy_drive.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/usb_floppy_drive.h"

namespace dos::drives {

namespace {

struct KindName {
    const char* key;
    DriveKind kind;
};

// A configuration is a few lines; anything this large is not one.
constexpr std::size_t MaxConfigurationBytes = 1 << 20;

// The key words must match the KindKeys table in drive_config_text.cpp, or sections written there
// would be refused here.
constexpr KindName KindKeys[] = {
    {"floppy", DriveKind::Floppy},
    {"usb", DriveKind::UsbFloppy},
    {"image", DriveKind::ImageFile},
    {"folder", DriveKind::Folder},
};

// Returns a view into the caller's text, not a copy, so that text must outlive the result. A
// string of nothing but spaces comes out empty.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && ascii::isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && ascii::isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = ascii::toLower(c);
    return out;
}

// Makes a path from the file absolute. With home "/home/me", "~/a.img" gives "/home/me/a.img",
// because substr(1) keeps the slash. A form such as "~bob/a.img" is not expanded: it counts as
// relative and goes under base.
std::string Resolved(std::string_view path, const std::string& base, const std::string& home)
{
    if (path == "~")
        return home;
    if (path.starts_with("~/"))
        return home + std::string(path.substr(1));
    if (path.starts_with('/'))
        return std::string(path);
    return base + "/" + std::string(path);
}

// "yes" or "no", in any case.
std::optional<bool> YesOrNo(std::string_view value)
{
    const std::string lowered = Lowered(value);
    if (lowered == "yes")
        return true;
    if (lowered == "no")
        return false;
    return std::nullopt;
}

// A plain decimal from 0 to MaxReadRetries.
std::optional<int> RetryCount(std::string_view value)
{
    // Two digits at most, so n can't overflow: "42" goes 4, then 42. "007" is refused for its
    // length, "-1" for its sign.
    if (value.empty() || value.size() > 2)
        return std::nullopt;
    int n = 0;
    for (char c : value) {
        if (!ascii::isDigit(c))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n <= MaxReadRetries ? std::optional<int>(n) : std::nullopt;
}

// "[A]" or "[A:]" -> 'A'.
std::optional<char> SectionLetter(std::string_view line)
{
    // The caller has checked both brackets, so the line has at least two characters and the
    // subtraction can't wrap. "[ a: ]" becomes "a:", then "a", then 'A'.
    std::string_view inside = Trimmed(line.substr(1, line.size() - 2));
    if (inside.size() == 2 && inside[1] == ':')
        inside.remove_suffix(1);
    if (inside.size() != 1 || !ascii::isAlpha(inside[0]))
        return std::nullopt;
    return ascii::toUpper(inside[0]);
}

// Takes the lines in order through line(), then one call of finish(), which moves the result out
// and leaves the parser spent. current_ is the open section, if there is one; skipping_ is on
// while the lines under an unusable heading are passed over.
class Parser {
public:
    Parser(std::string_view fileName, const std::string& base, const std::string& home)
        : fileName_(fileName), base_(base), home_(home)
    {
    }

    void line(std::string_view raw, int number)
    {
        std::string_view text = Trimmed(raw);
        if (text.empty() || text.front() == '#' || text.front() == ';')
            return;
        // Headings are tested before skipping_, since the next heading is what ends the skipping.
        if (text.front() == '[' && text.back() == ']')
            return section(text, number);
        if (skipping_)
            return;  // the lines of a section left out: its heading's problem says it all
        // The first equals sign splits the line, so a path may contain further ones.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            return problem(number, "expected \"key = value\" or a [letter] section");
        std::string key = Lowered(Trimmed(text.substr(0, equals)));
        std::string_view value = Trimmed(text.substr(equals + 1));
        // setting() uses current_ without a check, so a key with no open section has to stop here.
        if (!current_)
            return problem(number, "\"" + key + "\" comes before any [letter] section");
        setting(key, value, number);
    }

    DriveConfiguration finish()
    {
        // No heading follows the last section, so it is closed here; otherwise it would be lost.
        close();
        std::sort(config_.drives.begin(), config_.drives.end(),
                  [](const DriveSetting& a, const DriveSetting& b) { return a.letter < b.letter; });
        return std::move(config_);
    }

private:
    // What is known so far of the open section. It starts from the defaults, so an option that
    // isn't named keeps its default, and it becomes a DriveSetting in close().
    struct Section {
        char letter;
        int line;
        std::optional<DriveKind> kind;
        std::string path;
        const StandardFormat* capacity = nullptr;
        bool verify = false;
        bool bad = false;
        int retries = DefaultReadRetries;
        bool rescue = false;
    };

    // Stores the message twice: with the file's name and line in front, and bare. It leaves the
    // section's bad flag alone, which is what close() needs, as it has no open section by then.
    void report(int number, char letter, const std::string& what)
    {
        config_.problems.push_back(
            DriveProblem{fileName_ + ":" + std::to_string(number) + ": " + what, number, letter, what});
    }

    // Reports a faulty line and marks the open section bad, so that close() leaves the whole
    // section out. Before the first section the letter is 0.
    void problem(int number, const std::string& what)
    {
        report(number, current_ ? current_->letter : 0, what);
        if (current_)
            current_->bad = true;
    }

    void section(std::string_view text, int number)
    {
        // The previous section must be settled first, while skipping_ still describes that section
        // and not the new one.
        close();
        std::optional<char> letter = SectionLetter(text);
        if (!letter) {
            report(number, 0, "a section names one drive letter, A to Z: [A]");
            skipping_ = true;
            return;
        }
        skipping_ = false;
        current_ = Section{*letter, number, std::nullopt, {}, nullptr, false, false};
    }

    // Handles one key of the open section. The options are tried first; what remains must name a
    // kind of drive. An option given twice keeps its last good value, while a second kind of drive
    // is an error.
    void setting(const std::string& key, std::string_view value, int number)
    {
        if (key == "retries") {
            const std::optional<int> n = RetryCount(value);
            if (!n)
                return problem(number, "retries is a number from 0 to " + std::to_string(MaxReadRetries) +
                                           ", not \"" + std::string(value) + "\"");
            current_->retries = *n;
            return;
        }
        if (key == "rescue") {
            const std::optional<bool> on = YesOrNo(value);
            if (!on)
                return problem(number, "rescue is yes or no, not \"" + std::string(value) + "\"");
            current_->rescue = *on;
            return;
        }
        if (key == "verify") {
            const std::optional<bool> on = YesOrNo(value);
            if (!on)
                return problem(number, "verify is yes or no, not \"" + std::string(value) + "\"");
            current_->verify = *on;
            return;
        }
        if (key == "capacity") {
            // The name is only looked up here. Whether a capacity is allowed waits for close(),
            // because the kind may come on a later line.
            current_->capacity = FormatNamed(value);
            if (!current_->capacity)
                problem(number, "capacity \"" + std::string(value) +
                                    "\" is none of 160K 180K 320K 360K 720K 1.2M 1.44M 2.88M");
            return;
        }
        auto kind = std::find_if(std::begin(KindKeys), std::end(KindKeys),
                                 [&](const KindName& k) { return key == k.key; });
        if (kind == std::end(KindKeys))
            return problem(number, "unknown key \"" + key +
                                       "\" (floppy, usb, image, folder, capacity, verify, retries, rescue)");
        if (current_->kind)
            return problem(number, "a drive is one thing: this section already names one");
        if (value.empty())
            return problem(number, "\"" + key + "\" needs a path");
        current_->kind = kind->kind;
        current_->path = Resolved(value, base_, home_);
    }

    // Settles the open section: either it joins the drives or a problem is reported at its
    // heading's line. With no section open it does nothing, so it can run before the first
    // heading.
    void close()
    {
        if (!current_ || skipping_) {
            current_.reset();
            return;
        }
        Section s = *current_;
        // Cleared before the checks, so each way out below leaves no section open.
        current_.reset();
        const std::string where = std::string("[") + s.letter + "] ";
        // The faulty lines have their own entries already; this one tells the user that the drive
        // as a whole is missing.
        if (s.bad)
            return report(s.line, s.letter, where + "left out");
        if (!s.kind)
            return report(s.line, s.letter, where + "names no drive (floppy, usb, image or folder)");
        if (s.capacity && *s.kind != DriveKind::Folder)
            return report(s.line, s.letter, where + "only a folder drive takes a capacity");
        // The first section accepted for a letter wins. One that was left out doesn't hold its
        // letter, so a good [A] after a bad [A] still counts.
        auto taken = std::find_if(config_.drives.begin(), config_.drives.end(),
                                  [&](const DriveSetting& d) { return d.letter == s.letter; });
        if (taken != config_.drives.end())
            return report(s.line, s.letter, where + "the letter is configured twice");
        config_.drives.push_back(
            DriveSetting{s.letter, *s.kind, s.path, s.capacity, s.verify, s.retries, s.rescue});
    }

    std::string fileName_;
    std::string base_;
    std::string home_;
    std::optional<Section> current_;
    bool skipping_ = false;
    DriveConfiguration config_;
};

// stat follows symbolic links, so a link to a block device counts. A path that can't be examined
// counts as no device.
bool IsBlockDevice(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

}  // namespace

DriveConfiguration ParseDriveConfiguration(std::string_view text, std::string_view fileName,
                                           const std::string& baseDirectory, const std::string& home)
{
    Parser parser(fileName, baseDirectory, home);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Lines are numbered from 1, blank ones and comments included, so the numbers in problems
        // match an editor's. Without a final newline, end is npos and substr takes the rest.
        parser.line(text.substr(0, end), ++number);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return parser.finish();
}

std::string DriveConfigurationPath()
{
    const std::string directory = platform::programDirectory(platform::XdgBase::Config);
    // An empty directory is passed on as an empty path, not as "/drives.conf" in the root
    // directory.
    return directory.empty() ? std::string() : directory + "/drives.conf";
}

std::string DefaultFolderDrivesPath()
{
    const std::string directory = platform::programDirectory(platform::XdgBase::Data);
    return directory.empty() ? std::string() : directory + "/drives";
}

DriveConfiguration DefaultDriveConfiguration(const DeviceExists& blockDeviceExists,
                                             const std::string& folderDrivesPath)
{
    DriveConfiguration config;
    const char* devices[] = {"/dev/fd0", "/dev/fd1"};
    // The letter follows the device's number, not the order found: with just /dev/fd1 present, the
    // one drive is B.
    for (int i = 0; i < 2; ++i)
        if (blockDeviceExists(devices[i]))
            config.drives.push_back({static_cast<char>('A' + i), DriveKind::Floppy, devices[i]});
    // The folder drives stand in only when neither device exists. Their last initializer turns
    // verify on; retries and rescue keep their defaults.
    if (config.drives.empty() && !folderDrivesPath.empty())
        for (char letter : {'A', 'B'})
            config.drives.push_back(
                {letter, DriveKind::Folder, folderDrivesPath + "/" + letter, nullptr, true});
    return config;
}

// Compares the options too, not just the device, as RewriteDriveConfiguration uses this to decide
// whether a section's text may stay untouched. capacity is compared by pointer, so equal values in
// two separate objects would differ.
bool SameDrive(const DriveSetting& a, const DriveSetting& b)
{
    return a.letter == b.letter && a.kind == b.kind && a.path == b.path && a.capacity == b.capacity &&
           a.verify == b.verify && a.retries == b.retries && a.rescue == b.rescue;
}

DriveConfigurationFile ReadDriveConfigurationFile()
{
    DriveConfigurationFile file;
    file.path = DriveConfigurationPath();
    base::FileReadProblem problem = base::FileReadProblem::None;
    std::optional<std::string> text =
        base::readWholeFile(file.path, MaxConfigurationBytes, &problem, base::Links::Follow);
    if (!text) {
        // errno is saved at once, because the calls below may overwrite it before the message is
        // made.
        const int error = errno;
        file.config = DefaultDriveConfiguration(IsBlockDevice, DefaultFolderDrivesPath());
        file.source = problem == base::FileReadProblem::Missing ? DriveConfigurationFile::Source::Missing
                                                                : DriveConfigurationFile::Source::Unreadable;
        if (problem != base::FileReadProblem::Missing) {
            const std::string what = base::describeReadProblem(problem, error) + "; the default drives are used";
            file.config.problems.push_back(DriveProblem{file.path + ": " + what, 0, 0, what});
        }
        return file;
    }
    file.source = DriveConfigurationFile::Source::Read;
    file.text = std::move(*text);
    // Relative paths in the file start from the folder that holds it: "a.img" is looked for beside
    // drives.conf.
    const std::string base = file.path.substr(0, file.path.rfind('/'));
    file.config = ParseDriveConfiguration(file.text, file.path, base, platform::homeDirectory());
    return file;
}

DriveConfiguration LoadDriveConfiguration()
{
    return ReadDriveConfigurationFile().config;
}

namespace {

// The switch has no default, so a compiler can warn about a kind without a case. The nullptr is
// for a value outside the enumeration.
std::unique_ptr<Drive> MakeBackEnd(const DriveSetting& setting)
{
    switch (setting.kind) {
    case DriveKind::Floppy:
        return std::make_unique<FloppyDrive>(setting.path);
    case DriveKind::UsbFloppy:
        return std::make_unique<UsbFloppyDrive>(setting.path);
    case DriveKind::ImageFile:
        return std::make_unique<ImageFileDrive>(setting.path);
    case DriveKind::Folder:
        return std::make_unique<FolderDrive>(setting.path,
                                             setting.capacity ? *setting.capacity : DefaultFormat());
    }
    return nullptr;
}

}  // namespace

// Options shared by the back ends are set here, once, so a new kind needs just its case in
// MakeBackEnd. The result is null if that has none.
std::unique_ptr<Drive> MakeDrive(const DriveSetting& setting)
{
    std::unique_ptr<Drive> drive = MakeBackEnd(setting);
    if (drive) {
        drive->setVerifiesWrites(setting.verify);
        drive->setReadRetries(setting.retries);
        drive->setRescuesReads(setting.rescue);
    }
    return drive;
}

}  // namespace dos::drives
