// The dialog templates as a whole: every dialog is there, its controls have
// ids of their own and lie inside it, pictures name images that exist, radio
// groups hold their buttons in code-letter order, mnemonics do not clash.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// Checks the dialog templates as data, without opening a window: the tests walk the dialogs of
// BrinekegResources() and their items, comparing ids, positions, styles and texts. Most go over
// the whole list, so a new dialog is checked without being named; the radio group and name list
// tests fetch theirs by id through Dialog(). That lookup needs the resources bound first, which
// the fixture does before each test.
class DialogTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }

    // Returns a reference, so it cannot use ASSERT, which returns nothing. A missing dialog is
    // recorded as a failure and the caller gets an empty one, static so that it outlives the call;
    // it has no items, so callers must check before they index.
    static const DialogResource& Dialog(ULONG id)
    {
        const DialogResource* d = pm::findDialog(NULLHANDLE, id);
        if (!d) {
            ADD_FAILURE() << "dialog " << id << " is missing";
            static const DialogResource none{};
            return none;
        }
        return *d;
    }

    // Compares the text of the class names, not their addresses; an item without a class name
    // matches nothing.
    static bool IsA(const DialogItemResource& item, PCSZ className)
    {
        return item.className && std::strcmp(item.className, className) == 0;
    }
};

// The full list: a dialog added to the resources has to be added here as well, or the count of ids
// in the next test no longer agrees.
constexpr ULONG allDialogs[] = {200, 300, 400, 500, 600, 700, 800, 900, 1500, 1600, 1700, 1800};

TEST_F(DialogTemplatesTest, EveryDialogIsThereOnceWithItsOwnId)
{
    std::map<ULONG, int> count;
    for (const DialogResource& d : BrinekegResources().dialogs) {
        ++count[d.id];
        EXPECT_EQ(d.id % 100, 0u) << "dialog " << d.id;
        EXPECT_FALSE(d.items.empty()) << "dialog " << d.id;
    }
    for (ULONG id : allDialogs) {
        // count[id] adds a missing id with 0, which fails here. The size compared below can then
        // differ only through a dialog that is not in allDialogs.
        EXPECT_EQ(count[id], 1) << "dialog " << id;
    }
    EXPECT_EQ(count.size(), std::size(allDialogs));
}

TEST_F(DialogTemplatesTest, ControlIdsAreUniqueAndFollowTheDialogsNumbering)
{
    for (const DialogResource& d : BrinekegResources().dialogs) {
        std::set<SHORT> seen;
        for (const DialogItemResource& item : d.items) {
            if (item.id == -1) {
                EXPECT_TRUE(IsA(item, WC_STATIC)) << "dialog " << d.id << ": only statics go without an id";
                continue;
            }
            EXPECT_TRUE(seen.insert(item.id).second) << "dialog " << d.id << ": id " << item.id << " twice";
            // The two standard buttons keep their system ids in every dialog. Any other control of
            // dialog 400, say, must lie from 401 to 499.
            const bool standardButton = item.id == DID_OK || item.id == DID_CANCEL;
            const bool ownRange =
                item.id > static_cast<SHORT>(d.id) && item.id < static_cast<SHORT>(d.id + 100);
            EXPECT_TRUE(standardButton || ownRange) << "dialog " << d.id << ": control " << item.id;
        }
    }
}

TEST_F(DialogTemplatesTest, ItemsLieInsideTheirDialog)
{
    for (const DialogResource& d : BrinekegResources().dialogs) {
        for (const DialogItemResource& item : d.items) {
            EXPECT_GE(item.x, 0) << "dialog " << d.id << " item " << item.id << " \"" << item.text << "\"";
            EXPECT_GE(item.y, 0) << "dialog " << d.id << " item " << item.id << " \"" << item.text << "\"";
            // Touching the edge is allowed: an item at x 150 and 50 wide just fits a dialog 200
            // wide.
            EXPECT_LE(item.x + item.cx, d.cx)
                << "dialog " << d.id << " item " << item.id << " \"" << item.text << "\"";
            EXPECT_LE(item.y + item.cy, d.cy)
                << "dialog " << d.id << " item " << item.id << " \"" << item.text << "\"";
            EXPECT_GT(item.cx, 0);
            EXPECT_GT(item.cy, 0);
        }
    }
}

TEST_F(DialogTemplatesTest, PicturesNameImagesOfTheirKind)
{
    int pictures = 0;
    for (const DialogResource& d : BrinekegResources().dialogs) {
        for (const DialogItemResource& item : d.items) {
            if (!IsA(item, WC_STATIC)) {
                continue;
            }
            // The type is a value within the masked bits, not a flag of its own, so it is masked
            // out and compared whole.
            const ULONG type = item.style & SS_TYPEMASK;
            if (type != SS_ICON && type != SS_BITMAP) {
                continue;
            }
            ++pictures;
            // A picture's text is '#' and the number of its image, so "#301" means image 301. This
            // has to stop the test, since the next line reads the number from behind the '#'.
            ASSERT_TRUE(item.text && item.text[0] == '#') << "dialog " << d.id << " item " << item.id;
            const ULONG image = std::stoul(item.text + 1);
            if (type == SS_BITMAP) {
                EXPECT_TRUE(pm::findImage(NULLHANDLE, image, ImageKind::Bitmap)) << item.text;
            } else {
                // An icon static shows an icon or a pointer resource alike.
                EXPECT_TRUE(pm::findImage(NULLHANDLE, image, ImageKind::Icon) ||
                            pm::findImage(NULLHANDLE, image, ImageKind::Pointer))
                    << item.text;
            }
        }
    }
    // Keeps the loop from passing by finding no pictures at all.
    EXPECT_EQ(pictures, 7) << "301, 401, 402, 501, 502, 1601, 1607";
}

// The dialog manager's notion of a group: from an item with WS_GROUP up to
// the next item with WS_GROUP. The dialogs read a radio group's checked index
// as code letter - 'A', so each group must hold exactly its buttons in order.
TEST_F(DialogTemplatesTest, RadioGroupsHoldTheirButtonsInCodeOrder)
{
    const struct {
        ULONG dialog;
        // The order is the rule under test: in DLG_SORT the checked index 2 is read as 'C', which
        // has to be SORT_BY_SOFTWARETYPE.
        std::vector<SHORT> buttons;  // index 0 is code letter 'A'
    } groups[] = {
        {DLG_SOFTWARE_ENTRY,
         {ENTRY_OS_UNKNOWN, ENTRY_OS_DOS, ENTRY_OS_WINDOZE, ENTRY_OS_OS2, ENTRY_OS_OTHER}},
        {DLG_SORT, {SORT_BY_NAME, SORT_BY_PIRACYCLASS, SORT_BY_SOFTWARETYPE, SORT_BY_DISKTYPE, SORT_BY_OS}},
    };
    for (const auto& g : groups) {
        const DialogResource& d = Dialog(g.dialog);
        std::size_t first = 0;
        while (first < d.items.size() && d.items[first].id != g.buttons.front()) {
            ++first;
        }
        // Must hold before items[first] is used; with an empty dialog both sides are 0 and it
        // fails.
        ASSERT_LT(first, d.items.size()) << "dialog " << g.dialog;
        EXPECT_TRUE(d.items[first].style & WS_GROUP) << "dialog " << g.dialog << ": the group starts here";
        std::vector<SHORT> group{d.items[first].id};
        // Collects every item up to the next WS_GROUP, whatever its class, so a stray control
        // within the group makes the lists differ as surely as a button out of order.
        for (std::size_t i = first + 1; i < d.items.size() && !(d.items[i].style & WS_GROUP); ++i) {
            group.push_back(d.items[i].id);
        }
        EXPECT_EQ(group, g.buttons) << "dialog " << g.dialog;
        for (SHORT id : g.buttons) {
            for (const DialogItemResource& item : d.items) {
                if (item.id == id) {
                    EXPECT_EQ(item.style & BS_PRIMARYSTYLES, BS_AUTORADIOBUTTON) << "button " << id;
                }
            }
        }
    }
}

// Exactly one default button per dialog, and it is OK (DID_OK).
TEST_F(DialogTemplatesTest, OkIsTheOnlyDefaultButton)
{
    for (const DialogResource& d : BrinekegResources().dialogs) {
        std::vector<SHORT> defaults;
        for (const DialogItemResource& item : d.items) {
            // BS_PUSHBUTTON is 0, so it cannot be tested as a bit: the primary style is masked out
            // and compared.
            if (IsA(item, WC_BUTTON) && (item.style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON &&
                (item.style & BS_DEFAULT)) {
                defaults.push_back(item.id);
            }
        }
        // Comparing the whole list catches no default button, a second one and a wrong one alike.
        EXPECT_EQ(defaults, std::vector<SHORT>{static_cast<SHORT>(DID_OK)}) << "dialog " << d.id;
    }
}

TEST_F(DialogTemplatesTest, MnemonicsDoNotClashWithinADialog)
{
    for (const DialogResource& d : BrinekegResources().dialogs) {
        std::map<char, std::string> owner;
        for (const DialogItemResource& item : d.items) {
            const char* tilde = item.text ? std::strchr(item.text, '~') : nullptr;
            if (!tilde || !tilde[1]) {
                continue;
            }
            // Upper case makes "~a" and "~A" the same key. The cast to unsigned char is needed
            // because toupper is undefined for negative values, which a char beyond ASCII can
            // have.
            const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(tilde[1])));
            // emplace keeps the first item that claimed the key, so on a clash it->second is the
            // text of that earlier one.
            auto [it, fresh] = owner.emplace(key, item.text);
            EXPECT_TRUE(fresh) << "dialog " << d.id << ": \"" << item.text << "\" and \"" << it->second
                               << "\"";
        }
    }
}

// Only the flag of the progress dialog starts hidden; it is shown once placed.
// The flag waits for its place on the mast, and "Image..." for a prompt of
// an image-file drive.
TEST_F(DialogTemplatesTest, EveryItemButTheFlagAndTheImageButtonIsVisible)
{
    for (const DialogResource& d : BrinekegResources().dialogs) {
        for (const DialogItemResource& item : d.items) {
            const bool hidden =
                d.id == DLG_COPY_PROGRESS && (item.id == PROGRESS_FLAG || item.id == PROGRESS_IMAGE);
            // Works both ways: a hidden item must lack WS_VISIBLE, and any other item must have
            // it.
            EXPECT_EQ((item.style & WS_VISIBLE) != 0, !hidden) << "dialog " << d.id << " item " << item.id;
        }
    }
}

TEST_F(DialogTemplatesTest, TheNameListEditorsDifferOnlyWhereTheyShould)
{
    const DialogResource& types = Dialog(DLG_SOFTWARE_TYPES);
    const DialogResource& classes = Dialog(DLG_PIRACY_CLASSES);
    // Has to stop the test on a difference, as the loop below uses one index for both lists.
    ASSERT_EQ(types.items.size(), classes.items.size());
    EXPECT_EQ(types.x, 127);
    EXPECT_EQ(classes.x, 126);
    EXPECT_EQ(std::make_tuple(types.y, types.cx, types.cy),
              std::make_tuple(classes.y, classes.cx, classes.cy));
    for (std::size_t i = 0; i < types.items.size(); ++i) {
        const DialogItemResource& a = types.items[i];
        const DialogItemResource& b = classes.items[i];
        EXPECT_STREQ(a.className, b.className) << "item " << i;
        EXPECT_EQ(a.style, b.style) << "item " << i;
        EXPECT_EQ(std::make_tuple(a.x, a.y, a.cx, a.cy), std::make_tuple(b.x, b.y, b.cx, b.cy))
            << "item " << i;
        // The item at index 2 is the prompt and may differ in wording, as may the icons' image
        // numbers; their class, style and place are still compared above.
        const bool prompt = i == 2;
        const bool icon = a.text && a.text[0] == '#';
        if (!prompt && !icon) {
            EXPECT_STREQ(a.text, b.text) << "item " << i;  // the check box says "type" in both
        }
    }
}

}  // namespace
