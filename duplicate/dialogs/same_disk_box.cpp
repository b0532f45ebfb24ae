#include "duplicate/dialogs/same_disk_box.h"

#include "platform/pm/pm.h"

namespace {

constexpr PCSZ kCaption = "Avast!";

struct StepText {
    SameDiskStep step;
    PCSZ text;
};

constexpr StepText kTexts[] = {
    {SameDiskStep::JustRead, "This is the disk ye just read. Insert the next one."},
    {SameDiskStep::JustWrote, "This is the disk ye just wrote. Insert the next one."},
};

constexpr MB2D kButtons[] = {
    {"~Retry", MBID_RETRY},
    {"~Cancel", MBID_CANCEL},
    {"It is ~another disk", MBID_ANOTHER_DISK},
};

PCSZ TextOf(SameDiskStep step)
{
    for (const StepText& t : kTexts)
        if (t.step == step)
            return t.text;
    return kTexts[0].text;
}

}  // namespace

SameDiskAnswer AskAboutSameDisk(HWND owner, SameDiskStep step)
{
    const ULONG pressed = WinMessageBox2(HWND_DESKTOP, owner, TextOf(step), kCaption, 0, MB_ICONEXCLAMATION,
                                         kButtons, sizeof kButtons / sizeof kButtons[0]);
    switch (pressed) {
    case MBID_RETRY:
        return SameDiskAnswer::Retry;
    case MBID_ANOTHER_DISK:
        return SameDiskAnswer::AnotherDisk;
    default:
        return SameDiskAnswer::Cancel;
    }
}
