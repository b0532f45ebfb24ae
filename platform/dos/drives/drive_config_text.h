// Writing the drive configuration back: the Drives dialog's choices put into
// the user's drives.conf so that everything written by hand that the choices
// do not concern stays as it was (comments, blank lines, sections of other
// letters, even sections with mistakes).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives/drive_config.h"

namespace dos::drives {

// The key lines of a drive's section, each ending in a newline:
// "folder = ~/copies\ncapacity = 720K\nverify = yes\n"; retries and rescue
// only where they differ from what a drive without them does. A path under
// `home` is written from "~/".
std::string DriveSettingLines(const DriveSetting& setting, const std::string& home);

// The configuration text that gives the drives `wanted`. `oldText` is the
// file as read and `old` what it parsed to. Per letter:
// - in `keepAsWritten`: its sections stay as they are;
// - wanted and the same as `old` has it: its sections stay as they are;
// - wanted otherwise: its first section keeps its heading, comments and blank
//   lines, and gets the new key lines where its first key line was; further
//   sections of the letter go;
// - not wanted: its sections go, with the comment lines right above them;
// - wanted and without a section: a new one, before the first section of a
//   later letter, else at the end.
// Lines before the first section and sections without a letter stay.
std::string RewriteDriveConfiguration(std::string_view oldText, const DriveConfiguration& old,
                                      const std::vector<DriveSetting>& wanted,
                                      const std::set<char>& keepAsWritten, const std::string& home);

// The first lines of a file the program writes anew.
extern const char* const NewDriveConfigurationHeader;

}  // namespace dos::drives
