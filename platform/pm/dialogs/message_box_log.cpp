/*
 * Keeps one process-wide list of message box records behind a mutex and wakes waiting threads
 * after each change. A box is appended when it is shown and given a serial, which later finds the
 * record again to mark it answered. Readers get a copy of the list, or block until a condition on
 * it holds.
 */
#include "platform/pm/dialogs/message_box_log.h"

#include <condition_variable>
#include <mutex>

namespace pm {

namespace {

struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<MessageBoxRecord> records;
    // Clearing the log does not reset this, so a late answer cannot mark a newer box: after boxes
    // 1 and 2 and a clear, the next is 3.
    std::uint64_t lastSerial = 0;
};

Log& log()
{
    static Log instance;
    return instance;
}

}  // namespace

std::vector<MessageBoxRecord> messageBoxLog()
{
    Log& l = log();
    std::lock_guard lock(l.mutex);
    return l.records;
}

void clearMessageBoxLog()
{
    Log& l = log();
    {
        std::lock_guard lock(l.mutex);
        l.records.clear();
    }
    l.changed.notify_all();
}

bool waitForMessageBoxLog(const std::function<bool(const std::vector<MessageBoxRecord>&)>& condition,
                          std::chrono::milliseconds limit)
{
    Log& l = log();
    std::unique_lock lock(l.mutex);
    // The condition runs with the mutex held, so it must not call back into this log.
    return l.changed.wait_for(lock, limit, [&] { return condition(l.records); });
}

std::uint64_t logMessageBoxShown(MessageBoxRecord record)
{
    Log& l = log();
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(l.mutex);
        serial = ++l.lastSerial;
        record.serial = serial;
        l.records.push_back(std::move(record));
    }
    l.changed.notify_all();
    return serial;
}

void logMessageBoxAnswered(std::uint64_t serial, ULONG result)
{
    Log& l = log();
    {
        std::lock_guard lock(l.mutex);
        for (MessageBoxRecord& record : l.records) {
            if (record.serial == serial) {
                record.answered = true;
                record.result = result;
            }
        }
    }
    l.changed.notify_all();
}

}  // namespace pm
