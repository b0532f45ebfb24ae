// Writing drives.conf back from the Drives dialog's choices: what the user
// wrote by hand and did not change stays, byte for byte.
#include <gtest/gtest.h>

#include "platform/dos/drives/drive_config.h"
#include "platform/dos/drives/drive_config_text.h"
#include "platform/dos/drives/standard_formats.h"

using namespace dos::drives;

namespace {

// Checks that RewriteDriveConfiguration changes only the sections of drives.conf that the chosen
// drives concern. Each test parses a text and hands over that same text with its parsed
// configuration, the drives wanted, the letters whose sections are to be left alone, and the home
// folder. The key lines of a new or changed drive have the form that DriveSettingLines gives,
// which is also tested alone. Where it matters, the result is parsed again and compared through
// SameDrive, so that writing and reading agree.
const char* const kHome = "/home/jim";

// The blanks after /dev/fd0 and the comment between two keys are there on purpose: a rewrite that
// laid the file out afresh would lose them and fail the first row.
const char* const kHandWritten =
    "# my drives, written by hand\n"
    "\n"
    "# A: the one that came with the machine\n"
    "[A]\n"
    "floppy = /dev/fd0   \n"
    "; keep this one verified\n"
    "verify = yes\n"
    "\n"
    "# B: copies go here\n"
    "[B]\n"
    "folder = ~/floppies/copies\n"
    "capacity = 720K\n"
    "\n"
    "# D: an old image\n"
    "[D]\n"
    "image = /srv/old.img\n";

DriveConfiguration parsed(std::string_view text)
{
    return ParseDriveConfiguration(text, "drives.conf", "/home/jim/.config/brinekeg", kHome);
}

// The members not given keep their defaults, so verify, retries and rescue add no lines when such
// a drive is written.
DriveSetting image(char letter, const char* path)
{
    return DriveSetting{letter, DriveKind::ImageFile, path};
}

}  // namespace

TEST(DriveConfigText, WhatTheChoicesDoNotConcernStaysAsWritten)
{
    const DriveConfiguration old = parsed(kHandWritten);
    ASSERT_TRUE(old.problems.empty());
    struct Row {
        const char* name;
        // Makes the wanted drives from the parsed ones, so a letter that a row does not touch
        // keeps exactly the setting that was read.
        std::vector<DriveSetting> (*wanted)(const DriveConfiguration& old);
        const char* expected;
    };
    // The comment above a heading belongs to the section below it, so it goes when that section is
    // removed and stays when only the keys change. New key lines come straight after the heading,
    // ahead of the comments kept from inside the section. An added section is followed by a blank
    // line and also gets one before it if there is none, as E does at the end of the file.
    const Row rows[] = {
        {"nothing changed: the same bytes",
         [](const DriveConfiguration& o) { return o.drives; }, kHandWritten},
        {"one letter changed: its comments stay, its key lines are new",
         [](const DriveConfiguration& o) {
             auto d = o.drives;
             // The whole setting is replaced, not just its path. Verify falls back to off, and so
             // the old "verify = yes" line is gone from the expected text. The blank in the file
             // name is written without quotes and must survive being read back.
             d[0] = image('A', "/home/jim/disks/game 1.img");
             return d;
         },
         "# my drives, written by hand\n"
         "\n"
         "# A: the one that came with the machine\n"
         "[A]\n"
         "image = ~/disks/game 1.img\n"
         "; keep this one verified\n"
         "\n"
         "# B: copies go here\n"
         "[B]\n"
         "folder = ~/floppies/copies\n"
         "capacity = 720K\n"
         "\n"
         "# D: an old image\n"
         "[D]\n"
         "image = /srv/old.img\n"},
        {"a letter removed: its section goes with the comments above it",
         [](const DriveConfiguration& o) { return std::vector<DriveSetting>{o.drives[0], o.drives[2]}; },
         "# my drives, written by hand\n"
         "\n"
         "# A: the one that came with the machine\n"
         "[A]\n"
         "floppy = /dev/fd0   \n"
         "; keep this one verified\n"
         "verify = yes\n"
         "\n"
         "# D: an old image\n"
         "[D]\n"
         "image = /srv/old.img\n"},
        {"a letter added: in letter order, apart from its neighbours",
         [](const DriveConfiguration& o) {
             auto d = o.drives;
             // Position 2 lies between B and D, which keeps the wanted list in letter order.
             d.insert(d.begin() + 2, DriveSetting{'C', DriveKind::UsbFloppy, "/dev/sdb", nullptr, true});
             d.push_back(DriveSetting{'E', DriveKind::Folder, "/data/e", &DefaultFormat()});
             return d;
         },
         "# my drives, written by hand\n"
         "\n"
         "# A: the one that came with the machine\n"
         "[A]\n"
         "floppy = /dev/fd0   \n"
         "; keep this one verified\n"
         "verify = yes\n"
         "\n"
         "# B: copies go here\n"
         "[B]\n"
         "folder = ~/floppies/copies\n"
         "capacity = 720K\n"
         "\n"
         "[C]\n"
         "usb = /dev/sdb\n"
         "verify = yes\n"
         "\n"
         "# D: an old image\n"
         "[D]\n"
         "image = /srv/old.img\n"
         "\n"
         "[E]\n"
         "folder = /data/e\n"
         "capacity = 1.44M\n"
         "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<DriveSetting> wanted = row.wanted(old);
        // No section of this text has a mistake, so the set of letters to leave alone is empty.
        const std::string text = RewriteDriveConfiguration(kHandWritten, old, wanted, {}, kHome);
        EXPECT_EQ(text, row.expected);
        // And the file read back gives what was chosen.
        const DriveConfiguration again = parsed(text);
        EXPECT_TRUE(again.problems.empty()) << again.problems.front().text;
        // Stops the test if the counts differ, as the loop uses one index for both lists.
        ASSERT_EQ(again.drives.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i)
            EXPECT_TRUE(SameDrive(again.drives[i], wanted[i])) << wanted[i].letter << " " << again.drives[i].path;
    }
}

// A section the reader left out (a mistake in it) is the user's to mend: it
// stays while the user leaves the letter alone, and is replaced when the
// user sets the letter in the dialog.
TEST(DriveConfigText, ASectionWithAMistakeStaysUntilItsLetterIsSet)
{
    // The misspelt key is the mistake under test. It must stay as it is.
    const char* text =
        "[A]\n"
        "image = /a.img\n"
        "# typed in a hurry\n"
        "[B]\n"
        "imgae = /b.img\n";
    const DriveConfiguration old = parsed(text);
    // One wrong key leads to two problems. The first carries the letter and the line of the key,
    // the fifth counting from 1, comments included.
    ASSERT_EQ(old.problems.size(), 2u);
    EXPECT_EQ(old.problems[0].letter, 'B');
    EXPECT_EQ(old.problems[0].line, 5);

    // B is not among the wanted drives, which would normally remove its section. Naming it in the
    // fourth argument is what keeps it.
    EXPECT_EQ(RewriteDriveConfiguration(text, old, old.drives, {'B'}, kHome), text);
    // Now B is wanted and no longer named as left alone: its key line is replaced, while the
    // comment above the heading stays.
    EXPECT_EQ(RewriteDriveConfiguration(text, old, {old.drives[0], image('B', "/b.img")}, {}, kHome),
              "[A]\n"
              "image = /a.img\n"
              "# typed in a hurry\n"
              "[B]\n"
              "image = /b.img\n");
}

TEST(DriveConfigText, ALetterConfiguredTwiceIsWrittenOnceWhenSet)
{
    const char* text = "[A]\nimage = /one.img\n\n[A]\nimage = /two.img\n";
    const DriveConfiguration old = parsed(text);
    // The first section takes the new image and the second is dropped whole. The blank line that
    // ended the first section remains.
    EXPECT_EQ(RewriteDriveConfiguration(text, old, {image('A', "/three.img")}, {}, kHome),
              "[A]\nimage = /three.img\n\n");
}

TEST(DriveConfigText, AFileWithoutItsLastNewlineKeepsItsEndWhenUntouched)
{
    const char* text = "[A]\nimage = /a.img";
    const DriveConfiguration old = parsed(text);
    // Nothing was changed, so no newline may be added at the end either.
    EXPECT_EQ(RewriteDriveConfiguration(text, old, old.drives, {}, kHome), text);
    // Here the last line has to be ended first, or the blank line and the new heading would run on
    // from the path of A.
    EXPECT_EQ(RewriteDriveConfiguration(text, old, {old.drives[0], image('B', "/b.img")}, {}, kHome),
              "[A]\nimage = /a.img\n\n[B]\nimage = /b.img\n\n");
}

TEST(DriveConfigText, PathsUnderTheHomeAreWrittenFromTheTilde)
{
    struct Row {
        const char* path;
        const char* line;
    };
    // The home must match as a whole folder name: /home/jimmy begins with the same letters as
    // /home/jim but lies outside it. The home folder itself is written out in full.
    const Row rows[] = {
        {"/home/jim/a.img", "image = ~/a.img\n"},
        {"/home/jimmy/a.img", "image = /home/jimmy/a.img\n"},
        {"/home/jim", "image = /home/jim\n"},
        {"/srv/a.img", "image = /srv/a.img\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DriveSettingLines(image('A', row.path), kHome), row.line) << row.path;
}

TEST(DriveConfigText, RetriesAndRescueAreWrittenOnlyWhereTheyDifferFromADriveWithoutThem)
{
    DriveSetting plain = image('A', "/a.img");
    EXPECT_EQ(DriveSettingLines(plain, kHome), "image = /a.img\n");
    DriveSetting tried = plain;
    tried.retries = 7;
    tried.rescue = true;
    tried.verify = true;
    const std::string lines = DriveSettingLines(tried, kHome);
    // The order of the keys is fixed: the drive, then verify, retries and rescue.
    EXPECT_EQ(lines, "image = /a.img\nverify = yes\nretries = 7\nrescue = yes\n");
    // DriveSettingLines gives the key lines without a heading. One is put in front because a key
    // before the first section is a problem to the parser.
    const DriveConfiguration back = parsed("[A]\n" + lines);
    ASSERT_EQ(back.drives.size(), 1u);
    EXPECT_TRUE(SameDrive(back.drives[0], tried));
}
