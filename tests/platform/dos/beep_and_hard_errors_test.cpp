// The beep is remembered as it was asked for; the hard-error switch is kept.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"

TEST(Beep, TheLastBeepIsRecordedAndAnInaudibleFrequencyIsRefused)
{
    dos::SetBeepSound(dos::BeepSound::Silent);
    dos::ResetBeepRecord();
    EXPECT_EQ(DosBeep(100, 60), NO_ERROR);
    dos::BeepRecord beep = dos::LastBeep();
    EXPECT_EQ(beep.frequency, 100u);
    EXPECT_EQ(beep.duration, 60u);
    EXPECT_EQ(beep.count, 1u);

    EXPECT_EQ(DosBeep(20, 60), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(40000, 60), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(dos::LastBeep().count, 1u);
    EXPECT_EQ(dos::LastBeep().frequency, 100u);
}

TEST(HardErrors, TheSwitchFollowsDosError)
{
    EXPECT_EQ(DosError(FERR_DISABLEHARDERR), NO_ERROR);
    EXPECT_EQ(dos::HardErrorSetting(), dos::HardErrors::Disabled);
    EXPECT_EQ(DosError(FERR_ENABLEHARDERR), NO_ERROR);
    EXPECT_EQ(dos::HardErrorSetting(), dos::HardErrors::Enabled);
    EXPECT_EQ(DosError(0x10), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dos::HardErrorSetting(), dos::HardErrors::Enabled);
}
