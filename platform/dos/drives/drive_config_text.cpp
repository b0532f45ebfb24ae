/*
 * Rewrites the text of the drives file to match a new list of drives while leaving as much of the
 * user's own text as it can. BlocksOf cuts the old text into sections, each with the comments
 * right above its heading. RewriteDriveConfiguration walks these in order and keeps, rewrites or
 * drops each one, slipping new sections in by letter, and Joined puts the lines together again.
 * DriveSettingLines produces the key lines, leaving out values that equal the parser's defaults.
 */
#include "platform/dos/drives/drive_config_text.h"

#include <algorithm>
#include <optional>

#include "platform/base/ascii.h"

namespace dos::drives {

// The blank line at the end matters: without it BlocksOf would take these comments for part of the
// first section, and they would go when that drive is removed.
const char* const NewDriveConfigurationHeader =
    "# Brinekeg's drives: one [letter] section per drive, see docs/drives.md.\n"
    "# Settings > Drives writes this file; comments written here are kept.\n"
    "\n";

namespace {

struct KindKey {
    DriveKind kind;
    const char* key;
};

// Needs an entry for each DriveKind, since DriveSettingLines uses the entry it finds without
// checking for the end of the table.
constexpr KindKey KindKeys[] = {
    {DriveKind::Floppy, "floppy"},
    {DriveKind::UsbFloppy, "usb"},
    {DriveKind::ImageFile, "image"},
    {DriveKind::Folder, "folder"},
};

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && ascii::isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && ascii::isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsComment(std::string_view line)
{
    const std::string_view t = Trimmed(line);
    return !t.empty() && (t.front() == '#' || t.front() == ';');
}

bool IsBlank(std::string_view line)
{
    return Trimmed(line).empty();
}

bool IsHeading(std::string_view line)
{
    const std::string_view t = Trimmed(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// The letter of a heading as the reader takes it: "[A]" or "[a:]".
std::optional<char> HeadingLetter(std::string_view line)
{
    // Trims the line, drops the "[", trims again, then drops the "]". Needs a line that IsHeading
    // accepts, so that the bracket is there to remove.
    std::string_view inside = Trimmed(Trimmed(line).substr(1));
    inside.remove_suffix(1);
    inside = Trimmed(inside);
    if (inside.size() == 2 && inside[1] == ':')
        inside.remove_suffix(1);
    if (inside.size() != 1 || !ascii::isAlpha(inside[0]))
        return std::nullopt;
    return ascii::toUpper(inside[0]);
}

// One section: the comment lines right above its heading, the heading, and
// the lines under it up to the next section's. The lines before the first
// heading are a block without one.
struct Block {
    std::vector<std::string> lines;  // each without its newline
    std::size_t heading = 0;         // index of the heading line in lines
    bool hasHeading = false;
    std::optional<char> letter;
};

// A final newline ends the last line and doesn't start another: "a\n" and "a" both give one line.
// The difference is lost here, which is why RewriteDriveConfiguration looks at the end of the old
// text itself.
std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

std::vector<Block> BlocksOf(std::string_view text)
{
    // The first block exists even for an empty text, so blocks.back() is valid from the start.
    std::vector<Block> blocks(1);  // the lines before any section
    for (std::string& line : LinesOf(text)) {
        if (!IsHeading(line)) {
            blocks.back().lines.push_back(std::move(line));
            continue;
        }
        Block next;
        // The comments right above a heading belong to its section.
        std::vector<std::string>& previous = blocks.back().lines;
        // Walks back over the comments at the end of the previous block. A blank line or a key
        // line stops the walk, and floor keeps it from passing the previous heading.
        std::size_t first = previous.size();
        const std::size_t floor = blocks.back().hasHeading ? blocks.back().heading + 1 : 0;
        while (first > floor && IsComment(previous[first - 1]))
            --first;
        next.lines.assign(previous.begin() + static_cast<std::ptrdiff_t>(first), previous.end());
        previous.resize(first);
        next.heading = next.lines.size();
        next.hasHeading = true;
        next.letter = HeadingLetter(line);
        next.lines.push_back(std::move(line));
        // Must come last: previous refers into blocks, and growing the vector may move its
        // elements.
        blocks.push_back(std::move(next));
    }
    return blocks;
}

// The section with its key lines replaced; comments and blank lines stay.
std::vector<std::string> Rewritten(const Block& block, const std::string& keyLines)
{
    std::vector<std::string> out(block.lines.begin(),
                                 block.lines.begin() + static_cast<std::ptrdiff_t>(block.heading) + 1);
    bool placed = false;
    auto place = [&] {
        for (std::string& line : LinesOf(keyLines))
            out.push_back(std::move(line));
        placed = true;
    };
    for (std::size_t i = block.heading + 1; i < block.lines.size(); ++i) {
        const std::string& line = block.lines[i];
        if (IsComment(line) || IsBlank(line)) {
            out.push_back(line);
        } else if (!placed) {
            place();
        }
    }
    // Reached when the section had no key line to replace.
    if (!placed) {
        // After the heading and the comments right under it, before any blank line.
        std::size_t at = block.heading + 1;
        while (at < out.size() && IsComment(out[at]))
            ++at;
        std::vector<std::string> lines = LinesOf(keyLines);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
    }
    return out;
}

// The pointer leads into the caller's vector and holds until that vector changes. Null means the
// letter has no drive.
const DriveSetting* Find(const std::vector<DriveSetting>& drives, char letter)
{
    auto it = std::find_if(drives.begin(), drives.end(), [&](const DriveSetting& d) { return d.letter == letter; });
    return it == drives.end() ? nullptr : &*it;
}

std::vector<std::string> NewSection(const DriveSetting& setting, const std::string& home)
{
    std::vector<std::string> lines{std::string("[") + setting.letter + "]"};
    for (std::string& line : LinesOf(DriveSettingLines(setting, home)))
        lines.push_back(std::move(line));
    // An empty line at the end keeps the next section apart.
    lines.emplace_back();
    return lines;
}

std::string Joined(const std::vector<std::vector<std::string>>& pieces)
{
    std::string text;
    for (const std::vector<std::string>& piece : pieces)
        for (const std::string& line : piece)
            text += line + "\n";
    return text;
}

}  // namespace

std::string DriveSettingLines(const DriveSetting& setting, const std::string& home)
{
    std::string path = setting.path;
    // Shortens only a path really inside home. With home "/home/me", "/home/me/a.img" becomes
    // "~/a.img", but "/home/me2/a.img" stays, as the character after the prefix isn't a slash.
    if (!home.empty() && home != "/" && path.size() > home.size() + 1 && path.starts_with(home) &&
        path[home.size()] == '/')
        path = "~" + path.substr(home.size());
    const auto key = std::find_if(std::begin(KindKeys), std::end(KindKeys),
                                  [&](const KindKey& k) { return k.kind == setting.kind; });
    std::string lines = std::string(key->key) + " = " + path + "\n";
    // A capacity is written for folder drives alone, because the parser leaves out a section of
    // another kind that has one.
    if (setting.capacity && setting.kind == DriveKind::Folder)
        lines += std::string("capacity = ") + setting.capacity->name + "\n";
    if (setting.verify)
        lines += "verify = yes\n";
    if (setting.retries != DefaultReadRetries)
        lines += "retries = " + std::to_string(setting.retries) + "\n";
    if (setting.rescue)
        lines += "rescue = yes\n";
    return lines;
}

// Letters in keepAsWritten keep their sections word for word, whatever wanted says, and get no new
// one. A section whose letter is neither there nor in wanted is dropped along with its comments.
std::string RewriteDriveConfiguration(std::string_view oldText, const DriveConfiguration& old,
                                      const std::vector<DriveSetting>& wanted,
                                      const std::set<char>& keepAsWritten, const std::string& home)
{
    std::vector<Block> blocks = BlocksOf(oldText);
    std::vector<std::vector<std::string>> pieces;
    std::set<char> written;
    // Adds the wanted drives that have no section yet and come before the given letter, or the
    // rest of them when there is none. With [A] and [D] in the file, a new C is placed when the
    // walk reaches [D].
    auto addNewBefore = [&](std::optional<char> letter) {
        for (const DriveSetting& d : wanted) {
            if ((letter && d.letter >= *letter) || written.count(d.letter))
                continue;
            bool hasSection = std::any_of(blocks.begin(), blocks.end(),
                                          [&](const Block& b) { return b.letter == d.letter; });
            if (hasSection || keepAsWritten.count(d.letter))
                continue;
            // A new section stands apart from the one before it.
            if (!pieces.empty() && !pieces.back().empty() && !IsBlank(pieces.back().back()))
                pieces.back().emplace_back();
            pieces.push_back(NewSection(d, home));
            written.insert(d.letter);
        }
    };
    for (const Block& block : blocks) {
        // The lines before the first section, and sections whose heading names no usable letter,
        // stay where they are.
        if (!block.letter) {
            pieces.push_back(block.lines);
            continue;
        }
        const char letter = *block.letter;
        addNewBefore(letter);
        if (keepAsWritten.count(letter)) {
            pieces.push_back(block.lines);
            continue;
        }
        const DriveSetting* want = Find(wanted, letter);
        if (!want)
            continue;
        // If the old section was left out for a mistake, had is null and the section is rewritten,
        // which replaces the faulty lines.
        const DriveSetting* had = Find(old.drives, letter);
        if (had && SameDrive(*had, *want)) {
            pieces.push_back(block.lines);
            continue;
        }
        // With two sections for one letter, the first is rewritten and later ones are dropped, so
        // the letter isn't configured twice.
        if (written.insert(letter).second)
            pieces.push_back(Rewritten(block, DriveSettingLines(*want, home)));
    }
    addNewBefore(std::nullopt);
    std::string text = Joined(pieces);
    // A file without its last newline keeps none, when nothing was added after it.
    if (!oldText.empty() && oldText.back() != '\n' && text.size() == oldText.size() + 1 &&
        text.compare(0, oldText.size(), oldText) == 0)
        text.pop_back();
    return text;
}

}  // namespace dos::drives
