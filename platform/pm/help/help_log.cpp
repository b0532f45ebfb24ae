// The record of help panels shown; any thread may read or add to it.
#include "platform/pm/help/help_log.h"

#include <deque>
#include <mutex>

namespace pm {

namespace {

struct Log {
    std::mutex mutex;
    std::deque<HelpLogEntry> entries;
};

Log& log()
{
    static Log instance;
    return instance;
}

}  // namespace

std::vector<HelpLogEntry> helpLog()
{
    std::lock_guard lock(log().mutex);
    return {log().entries.begin(), log().entries.end()};
}

void clearHelpLog()
{
    std::lock_guard lock(log().mutex);
    log().entries.clear();
}

void logHelpPanel(HelpLogEntry entry)
{
    std::lock_guard lock(log().mutex);
    log().entries.push_back(std::move(entry));
    if (log().entries.size() > helpLogLimit) {
        log().entries.pop_front();
    }
}

}  // namespace pm
