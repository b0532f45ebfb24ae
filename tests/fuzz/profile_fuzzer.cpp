// The user profile's text on arbitrary bytes: whatever is read from it must
// come back the same when written and read again, and stay within the limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/pm/profile_store.h"

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "profile_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pm::ProfileEntries entries = pm::parseProfile(text);
    for (const auto& [name, value] : entries) {
        if (name.first.empty() || name.second.empty() || name.first.size() > pm::maxProfileNameBytes ||
            name.second.size() > pm::maxProfileNameBytes || value.size() > pm::maxProfileValueBytes) {
            Broken("an entry beyond the limits was read");
        }
    }
    if (pm::parseProfile(pm::formatProfile(entries)) != entries) {
        Broken("what was read does not come back the same after a write");
    }
    return 0;
}
