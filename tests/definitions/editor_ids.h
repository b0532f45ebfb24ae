// The three definition editors as a test drives them: menu item, dialog and
// the ids of their controls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pm/types.h"
#include "resources/Brinekeg.h"

namespace testing_support {

struct EditorIds {
    const char* name;
    USHORT menuItem, dialog;
    USHORT list, field, remap, add, del, change;
    USHORT source, target;  // 0 without drives
    USHORT maximum;
    std::size_t keptFromField;  // characters a typed name keeps
    std::size_t readerKeeps;    // characters of a name the data file's reader keeps
    bool drives() const { return source != 0; }
};

constexpr EditorIds kSoftwareTypeEditor = {"SoftwareTypes",
                                           IDM_SOFTWARETYPES,
                                           DLG_SOFTWARE_TYPES,
                                           STYPE_LIST,
                                           STYPE_NAME,
                                           STYPE_REMAP,
                                           STYPE_ADD,
                                           STYPE_DELETE,
                                           STYPE_CHANGE,
                                           0,
                                           0,
                                           32,
                                           30,
                                           30};
constexpr EditorIds kPiracyClassEditor = {"PiracyClasses",
                                          IDM_PIRACYCLASSES,
                                          DLG_PIRACY_CLASSES,
                                          PCLASS_LIST,
                                          PCLASS_NAME,
                                          PCLASS_REMAP,
                                          PCLASS_ADD,
                                          PCLASS_DELETE,
                                          PCLASS_CHANGE,
                                          0,
                                          0,
                                          16,
                                          14,
                                          14};
constexpr EditorIds kDiskTypeEditor = {
    "DiskTypes",  IDM_DISKTYPES, DLG_DISK_TYPES, DTYPE_LIST,   DTYPE_NAME, DTYPE_REMAP, DTYPE_ADD,
    DTYPE_DELETE, DTYPE_CHANGE,  DTYPE_SOURCE,   DTYPE_TARGET, 16,         14,          15};

// A catalogue whose list for `editor` holds `names` (disk types with drives
// A and B), the other lists one definition each, and the given entries.
std::string catalogueFor(const EditorIds& editor, const std::vector<std::string>& names,
                         const std::vector<std::string>& entries, const std::string& blanks = "");

}  // namespace testing_support
