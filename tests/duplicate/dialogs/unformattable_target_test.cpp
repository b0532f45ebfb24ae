// A target drive that cannot format (a USB floppy drive takes the size of its
// disk) holding a disk of another size than the original: the copy must say
// so before anything is written, instead of offering a format that must fail.
#include <gtest/gtest.h>

#include "platform/dos/drives/drive_table.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

class UnformattableDrive : public TestDrive {
public:
    using TestDrive::TestDrive;
    bool formatsMedia() const override { return false; }
};

class UnformattableTarget : public CopyDialog {
protected:
    UnformattableTarget()
    {
        target = std::make_shared<UnformattableDrive>(MediumOf("720K"));
        SetDriveTable({{'A', source}, {'B', target}});
    }
};

}  // namespace

TEST_F(UnformattableTarget, AnotherSizeIsToldBeforeAnyTrackAndTheWriteIsAskedForAgain)
{
    pm::MessageBoxRecord box;
    Look after{};
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
        after = waitForPrompt(user, dialog, "~Write");
    });
    EXPECT_EQ(box.caption, "ARRGH!");
    EXPECT_EQ(box.text,
              "The disk in drive B: be of another size than the original, 1440K (80x2x18), and that "
              "drive cannot format it.  Put a disk of the original's size in drive B: and press "
              "\"Write\".");
    EXPECT_EQ(box.style & MB_OK, MB_OK);
    EXPECT_EQ(after.balloon, kInsertBlank);
    EXPECT_EQ(after.copy, "1 of 1");
    EXPECT_EQ(target->count(Request::Format), 0u);
    EXPECT_EQ(target->count(Request::Write), 0u);
    EXPECT_EQ(target->count(Request::SetParameters), 0u);
}

TEST_F(UnformattableTarget, ADiskOfTheOriginalsSizeIsWrittenAsOnAnyDrive)
{
    target->insertMedium(MediumOf("1.44M"));
    Look done{};
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        done = step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(done.balloon, "Software Piracy Complete!");
    EXPECT_EQ(target->contents(), source->contents());
}
