// Value sets in Qt: the grid draws the model's colour items and selection,
// and a click is posted with the item's row and column for the model to select.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "platform/pm/presparams.h"
#include "platform/qt/value_set_widgets.h"
#include "tests/platform/qt/qt_session.h"

namespace {

// A value set of 2 rows and 8 columns with a colour in each item. Rows and columns count from 1
// throughout.
class ValueSetWidget : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;
    HWND grid = 0;
    pmqt::ModelValueSet* shown = nullptr;

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Colours", 100, 100, 500, 200, &client);
        static constexpr VSCDATA twoByEight = {sizeof(VSCDATA), 2, 8};
        grid = WinCreateWindow(client, WC_VALUESET, "", VS_COLORINDEX | VS_BORDER | WS_VISIBLE | WS_TABSTOP,
                               10, 10, 400, 80, client, HWND_BOTTOM, 801, &twoByEight, nullptr);
        shown = dynamic_cast<pmqt::ModelValueSet*>(widgetOf(grid));
        ASSERT_NE(shown, nullptr);
        // Numbers the items through: (1, 3) gets 0 * 8 + 2 = 2, which is CLR_RED, and (2, 8) gets
        // 1 * 8 + 7 = 15, which is CLR_PALEGRAY.
        for (USHORT row = 1; row <= 2; ++row)
            for (USHORT column = 1; column <= 8; ++column)
                WinSendMsg(grid, VM_SETITEM, MPFROM2SHORT(row, column),
                           MPFROMLONG((row - 1) * 8u + column - 1));
    }

    void TearDown() override { WinDestroyWindow(frame); }

    // The reply packs the row in the low word and the column in the high word.
    std::pair<USHORT, USHORT> selected() const
    {
        MRESULT r = WinSendMsg(grid, VM_QUERYSELECTEDITEM, 0, 0);
        return {SHORT1FROMMR(r), static_cast<USHORT>(r >> 16)};
    }

    // Draws the widget into an image and reads the middle of the item, away from borders and the
    // selection mark at its edge.
    QColor colourAt(int row, int column)
    {
        const QImage picture = shown->grab().toImage();
        return picture.pixelColor(shown->itemRect(row, column).center());
    }
};

// The model's colour value is 0xRRGGBB, so red is in bits 16 to 23 and blue in the lowest byte.
QColor rgbOf(LONG index)
{
    ULONG rgb = 0;
    PmColorIndexToRgb(index, &rgb);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

TEST_F(ValueSetWidget, TheGridDrawsTheModelsColoursAndSelection)
{
    EXPECT_EQ(colourAt(1, 3), rgbOf(CLR_RED));
    EXPECT_EQ(colourAt(2, 8), rgbOf(CLR_PALEGRAY));
    WinSendMsg(grid, VM_SETITEM, MPFROM2SHORT(1, 3), MPFROMLONG(CLR_BLUE));
    EXPECT_EQ(colourAt(1, 3), rgbOf(CLR_BLUE));
    WinSendMsg(grid, VM_SELECTITEM, MPFROM2SHORT(2, 5), 0);
    EXPECT_EQ(shown->shown().selectedRow, 2);
    EXPECT_EQ(shown->shown().selectedColumn, 5);
    // itemAt must undo itemRect, since a click finds its row and column from a point.
    EXPECT_EQ(shown->itemAt(shown->itemRect(2, 5).center()), (std::pair<int, int>{2, 5}));
}

TEST_F(ValueSetWidget, AClickIsPostedWithItsRowAndColumn)
{
    const QPoint at = shown->itemRect(2, 3).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), shown->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &press);
    QMSG msg{};
    ASSERT_TRUE(queued(grid, PMM_USERITEM, &msg));
    EXPECT_EQ(msg.mp1, MPFROM2SHORT(2, 3));
    // Checked before pumping: the click is posted but the model has not selected anything, so the
    // row drawn is still 0.
    EXPECT_EQ(shown->shown().selectedRow, 0) << "Qt selected by itself";
    ASSERT_TRUE(pumpUntil([&] { return selected() == std::pair<USHORT, USHORT>{2, 3}; }));
    EXPECT_EQ(shown->shown().selectedRow, 2);
    EXPECT_EQ(shown->shown().selectedColumn, 3);
}
