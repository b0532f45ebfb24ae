/*
 * Builds the data file text for a test of one editor: three lists of one default definition each,
 * of which the edited one is then replaced by the given names.
 */
#include "tests/definitions/editor_ids.h"

#include "tests/support/program/catalogue_session.h"

namespace testing_support {

std::string catalogueFor(const EditorIds& editor, const std::vector<std::string>& names,
                         const std::vector<std::string>& entries, const std::string& blanks)
{
    Definitions d{{diskTypeLine("Floppy", "AB")}, {"Admiral"}, {"Game"}, "0"};
    if (editor.dialog == DLG_DISK_TYPES) {
        d.diskTypes.clear();
        d.blanks = blanks;
        for (const std::string& n : names)
            d.diskTypes.push_back(diskTypeLine(n, "AB"));
        // One zero for each disk type: three names give "0,0,0", no names an empty text.
        if (blanks.empty()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                d.blanks += (i ? ",0" : "0");
        }
    } else if (editor.dialog == DLG_PIRACY_CLASSES) {
        d.piracyClasses = names;
    } else {
        d.softwareTypes = names;
    }
    return catalogue(d, entries);
}

}  // namespace testing_support
