// A copy run in the progress dialog onto a drive that verifies: a track that
// reaches the disk changed brings the offer to format the disk, as a write
// fault does; the copy is logged as verified only when it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/pm/pm.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

const std::string kOfferFormat = "Cannot write to this disk.  Should I attempt to format the disk?";

class VerifiedCopy : public CopyDialog {
protected:
    testing_support::ScratchHome home;  // and its copy log
};

}  // namespace

TEST_F(VerifiedCopy, AChangedTrackOffersTheFormatAndACleanWriteAfterItIsVerified)
{
    target->setVerifiesWrites(true);
    TestDriveFaults corrupting;
    corrupting.corruptWrite = TrackPlace{40, 1};
    target->setFaults(corrupting);
    pm::MessageBoxRecord offer;
    Look afterNo{}, done{};
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        offer = user.waitForMessageBox();
        user.answerMessageBox(MBID_NO);
        afterNo = waitForPrompt(user, dialog, "~Write");
        target->setFaults({});  // another blank disk
        done = step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(offer.text, kOfferFormat);
    EXPECT_EQ(afterNo.copy, "1 of 1") << "the failed copy does not count";
    EXPECT_EQ(done.balloon, "Software Piracy Complete!");
    EXPECT_EQ(target->contents(), source->contents());
    const std::string log = home.read("state/brinekeg/copies.log");
    // The original, the copy that failed its check, where it stopped, and the one good copy.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find("\tcopy 1 of 1\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\tincomplete\t-\t81 of 160 tracks written, cut short at cylinder 40 head 1\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.substr(log.size() - std::string("\tverified\t-\t-\n").size()), "\tverified\t-\t-\n") << log;
}

TEST_F(VerifiedCopy, TheSameDriveWithoutVerifyWritesTheChangedTrackUnseen)
{
    pm::clearMessageBoxLog();
    TestDriveFaults corrupting;
    corrupting.corruptWrite = TrackPlace{40, 1};
    target->setFaults(corrupting);
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_NE(target->contents(), source->contents());
    EXPECT_TRUE(pm::messageBoxLog().empty());
    const std::string log = home.read("state/brinekeg/copies.log");
    EXPECT_EQ(log.substr(log.size() - std::string("\tunverified\t-\t-\n").size()), "\tunverified\t-\t-\n")
        << log;
}
