// Data files that hold more than a load can keep: each would lose what it
// leaves out with the next save, so each is a damaged file. Shared by the
// reader's tests and the program's start-up tests, which run the same files.
#pragma once

namespace testing_support {

struct DamagedDataFileRow {
    const char* fixture;  // under tests/data
    const char* reason;   // in the problem's text: the line and why
};

inline constexpr DamagedDataFileRow damagedDataFileRows[] = {
    // The header stops before NUMENTRYS while the file goes on.
    {"disktypes_count_17.dat", "line 13: a section announces more definitions than its table holds"},
    {"classes_count_17.dat", "line 13: a section announces more definitions than its table holds"},
    {"softwaretypes_count_33.dat", "line 13: a section announces more definitions than its table holds"},
    {"not_a_keyword_line.dat",
     "line 6: the header stops at a line that is no keyword line, before NUMENTRYS"},
    {"keyword_with_space.dat", "line 13: the header stops at a keyword it does not know, before NUMENTRYS"},
    {"version_in_header.dat", "line 6: the header stops at a second VERSION line, before NUMENTRYS"},
    {"software_in_header.dat", "line 6: the header stops at a SOFTWARE line, before NUMENTRYS"},
    {"label_in_header.dat", "line 6: the header stops at a LABEL line, before NUMENTRYS"},
    {"header_blank_line_then_more.dat", "line 10: the header stopped at a blank line, and the file goes on"},
    // More follows the entries NUMENTRYS counts.
    {"numentrys_zero_with_entries.dat", "line 14: more entries follow than NUMENTRYS counts"},
    {"numentrys_2_with_5_entries.dat", "line 22: more entries follow than NUMENTRYS counts"},
    {"text_after_last_entry.dat", "line 18: lines follow the last entry"},
    // Text beyond a field's columns.
    {"disktype_text_after_drives.dat",
     "line 4: a disk-type line holds more than a name of 15 characters and two drives"},
    {"disktype_line_18_characters.dat",
     "line 4: a disk-type line holds more than a name of 15 characters and two drives"},
    {"class_name_15_characters.dat", "line 8: a piracy-class name is longer than 14 characters"},
    {"software_type_31_characters.dat", "line 11: a software-type name is longer than 30 characters"},
    {"line_b_text_after_disks.dat", "line 15: a number of disks is followed by other text"},
    {"line_c_63_columns.dat", "line 16: an entry's commands run past column 62"},
    {"overlong_comment.dat", "line 17: a comment is longer than 80 characters"},
    {"comment_81_characters.dat", "line 17: a comment is longer than 80 characters"},
    {"nul_byte_in_comment.dat", "line 17: a line holds a NUL byte"},
    // Text after a section's count, which a save writes alone.
    {"disktypes_count_then_text.dat", "line 3: a count is followed by other text"},
    {"numentrys_count_then_text.dat", "line 6: a count is followed by other text"},
    // A blank stock other than 0 beyond the disk types: a save writes one per disk type.
    {"blanks_beyond_disktypes.dat",
     "line 5: BLANKS holds a stock that is not zero beyond the last disk type"},
    {"blanks_before_disktypes.dat",
     "line 3: BLANKS holds a stock that is not zero beyond the last disk type"},
};

}  // namespace testing_support
