// Temporary files beside the file or in the folder they are to become part
// of, named after the process that made them, so that what a process that no
// longer runs left behind can be told from a write still going on.
#pragma once

#include <sys/types.h>

#include <string>

namespace dos::drives {

// Creates `folder`/`stem`<pid>-<16 random hex digits>, with O_EXCL and
// O_NOFOLLOW, so nothing planted under the name (a link above all) is ever
// opened or followed; read-write, with `mode` less the umask. The fd, or -1
// with errno set; `name` is the path made.
int CreateTemporary(const std::string& folder, const std::string& stem, mode_t mode, std::string& name);

// Removes the plain files in `folder` named `stem`<pid>-... whose process
// no longer runs (links, folders and this process's own are left alone).
// Returns how many it removed.
int RemoveLeftoverTemporaries(const std::string& folder, const std::string& stem);

}  // namespace dos::drives
