// The beep is remembered as it was asked for; the hard-error switch is kept.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/pm/null_backend.h"

namespace {

// A display whose bell is counted.
class BellCountingBackend : public pm::NullBackend {
public:
    explicit BellCountingBackend(std::atomic<int>& rung) : rung_(rung) { }
    bool ringBell() override
    {
        // The count is atomic, so a bell rung from a thread other than the test's is still counted
        // correctly.
        ++rung_;
        return true;
    }

private:
    // A reference, since the backend is handed over as a unique_ptr: the test reads the count from
    // its own atomic, which must outlive the backend.
    std::atomic<int>& rung_;
};

}  // namespace

TEST(Beep, TheLastBeepIsRecordedAndAnInaudibleFrequencyIsRefused)
{
    dos::setBeepSound(dos::BeepSound::Silent);
    // Starts the count from nothing, whatever beeps came earlier in the same process.
    dos::ResetBeepRecord();
    EXPECT_EQ(DosBeep(100, 60), NO_ERROR);
    dos::BeepRecord beep = dos::LastBeep();
    EXPECT_EQ(beep.frequency, 100u);
    EXPECT_EQ(beep.duration, 60u);
    EXPECT_EQ(beep.count, 1u);

    // One frequency below the range and one above it. The record still shows one beep of 100, so a
    // refused beep neither counts nor overwrites the last one.
    EXPECT_EQ(DosBeep(20, 60), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(40000, 60), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(dos::LastBeep().count, 1u);
    EXPECT_EQ(dos::LastBeep().frequency, 100u);
}

TEST(Beep, OnceADisplayIsOpenItsBellSounds)
{
    std::atomic<int> rung{0};
    pm::setBackendForTesting(std::make_unique<BellCountingBackend>(rung));
    dos::setBeepSound(dos::BeepSound::Audible);
    EXPECT_EQ(DosBeep(100, 1), NO_ERROR);
    EXPECT_EQ(rung, 1);
    dos::setBeepSound(dos::BeepSound::Silent);
    // Silencing does not make the call fail: the result is NO_ERROR as before, and only the bell
    // count shows the difference.
    EXPECT_EQ(DosBeep(100, 1), NO_ERROR);
    EXPECT_EQ(rung, 1) << "a silenced beep sounds nowhere";
    pm::setBackendForTesting(nullptr);
}

TEST(HardErrors, TheSwitchFollowsDosError)
{
    EXPECT_EQ(DosError(FERR_DISABLEHARDERR), NO_ERROR);
    EXPECT_EQ(dos::hardErrorSetting(), dos::HardErrors::Disabled);
    EXPECT_EQ(DosError(FERR_ENABLEHARDERR), NO_ERROR);
    EXPECT_EQ(dos::hardErrorSetting(), dos::HardErrors::Enabled);
    // A value that is neither switch is refused, and the setting stays at Enabled from the call
    // before.
    EXPECT_EQ(DosError(0x10), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dos::hardErrorSetting(), dos::HardErrors::Enabled);
}
