/*
 * Checks the frequency, records the request, rings whichever bell can be had and then sleeps for
 * the beep's length. The record and the sound setting share one state behind one mutex, so a test
 * can silence, read back or reset beeps while other threads sound them.
 */
#include "platform/dos/beep.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/base/display_bell.h"
#include "platform/dos/result_codes.h"

namespace {

constexpr ULONG LowestFrequency = 37;
constexpr ULONG HighestFrequency = 32767;

struct BeepState {
    std::mutex mutex;
    dos::BeepRecord last;
    dos::BeepSound sound = dos::BeepSound::Audible;
};

BeepState& state()
{
    static BeepState s;
    return s;
}

// Without a display (before one is open, or headless) the terminal bell is
// all a process can ring; its pitch and length are the terminal's.
void ringTerminalBell()
{
    int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // A process without a controlling terminal ends here and stays silent.
    if (tty < 0)
        return;
    [[maybe_unused]] ssize_t written = write(tty, "\a", 1);
    close(tty);
}

}  // namespace

APIRET DosBeep(ULONG frequency, ULONG duration)
{
    if (frequency < LowestFrequency || frequency > HighestFrequency)
        return ERROR_INVALID_FREQUENCY;
    dos::BeepSound sound;
    {
        BeepState& s = state();
        std::lock_guard lock(s.mutex);
        s.last.frequency = frequency;
        s.last.duration = duration;
        ++s.last.count;
        // Copied out so that the lock is dropped before the ringing and the sleep; a long beep
        // then holds up neither LastBeep nor another thread's DosBeep.
        sound = s.sound;
    }
    if (sound == dos::BeepSound::Audible && !platform::ringDisplayBell())
        ringTerminalBell();
    // A silenced beep takes its full time too.
    std::this_thread::sleep_for(std::chrono::milliseconds(duration));
    return NO_ERROR;
}

namespace dos {

BeepRecord LastBeep()
{
    BeepState& s = state();
    std::lock_guard lock(s.mutex);
    return s.last;
}

void ResetBeepRecord()
{
    BeepState& s = state();
    std::lock_guard lock(s.mutex);
    s.last = BeepRecord{};
}

void setBeepSound(BeepSound sound)
{
    BeepState& s = state();
    std::lock_guard lock(s.mutex);
    s.sound = sound;
}

}  // namespace dos
