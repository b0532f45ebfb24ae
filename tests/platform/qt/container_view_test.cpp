// The details view drawn with Qt: the container's rows and columns in two
// panes with their titles and alignments, the split bar where the container
// has it, clicks and drags posted to the container rather than applied, the
// colours and font of the presentation parameters, and 65,535 rows.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>

#include "platform/pm/controls/container_state.h"
#include "platform/qt/appearance.h"
#include "platform/qt/container_model.h"
#include "platform/qt/container_view.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/window_snapshot.h"
#include "tests/platform/qt/qt_session.h"

using namespace pmqt;

namespace {

// The record as the container stores it. The core has to come first: the container hands out
// PRECORDCORE pointers, which the tests cast straight to Row, and the columns' offStruct values
// are offsets from the start of the whole record.
struct Row {
    RECORDCORE core;
    PSZ name;
    ULONG disks;
    PSZ version;
};
// Bytes to ask of CM_ALLOCRECORD beyond the core. It is taken from sizeof(Row), so padding and
// fields added to Row are covered without a change here.
constexpr ULONG kExtra = sizeof(Row) - sizeof(RECORDCORE);

// Compares instead of subtracting, because the counts are unsigned: 1 - 3 would wrap to a large
// positive number, and a difference need not fit a SHORT. Equal counts give 0, which the insertion
// test meets with Parrot and Doubloon, both at 2.
SHORT byDisks(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    ULONG x = reinterpret_cast<Row*>(a)->disks;
    ULONG y = reinterpret_cast<Row*>(b)->disks;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Writable arrays instead of literals, because the PM structures take a non-const PSZ. They are at
// file scope so that the column and title pointers set from them stay valid for the whole test.
char kName[] = "Name";
char kDisks[] = "# of disks";
char kVersion[] = "Version";
char kTitle[] = "Brinekeg";

// Fixed buffers, so a test can overwrite a text in place without moving it. The longest generated
// name, "Sloop 65534", takes 12 of the 16 bytes with its terminator.
struct Sample {
    char name[16];
    ULONG disks;
    char version[8];
};

// Sets up a container that is an object window, plus a ContainerView made by hand beside it. Tests
// therefore drive both halves themselves: pumpPending lets the container handle what the view
// posted, and sync brings the container's state into the view's model. Checking between those two
// steps shows which side made a change.
class ContainerViewTest : public qt_testing::QtSession {
protected:
    HWND cnr = 0;
    std::vector<PFIELDINFO> columns;
    std::vector<Sample> samples;  // the records' texts live here, as an entry's do
    std::unique_ptr<ContainerView> view;

    // The order matters: columns come before records, the split needs columns[0], and the view is
    // made last, once there is a complete container to show.
    void SetUp() override
    {
        QtSession::SetUp();
        cnr = WinCreateWindow(HWND_OBJECT, WC_CONTAINER, nullptr, CCS_READONLY, 0, 0, 600, 300, 0, HWND_TOP,
                              3000, nullptr, nullptr);
        ASSERT_NE(cnr, 0u);
        addColumns();
        // The second name is stored with the single byte 0x81 and must come out as "über". Its
        // literal is split because b and e are hex digits and would otherwise be read as part of
        // the escape.
        samples = {{"Cutlass", 3, "1.0"},
                   {"\x81"
                    "ber",
                    1, "2.1"},
                   {"Parrot", 2, "0.9"}};
        // The records keep pointers into these elements, so the vector must not reallocate after
        // the first insertion. 70000 leaves room for the test that grows it to 65535 and the one
        // that appends a sample.
        samples.reserve(70000);
        insertSamples(0, samples.size());
        CNRINFO info{};
        info.cb = sizeof info;
        // The last column of the left pane: Name stays left of the split bar, and # of disks and
        // Version go right.
        info.pFieldInfoLast = columns[0];
        info.pszCnrTitle = kTitle;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        info.xVertSplitbar = 200;
        ASSERT_TRUE(
            WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info),
                       MPFROMLONG(CMA_PFIELDINFOLAST | CMA_CNRTITLE | CMA_FLWINDOWATTR | CMA_XVERTSPLITBAR)));
        view = std::make_unique<ContainerView>(cnr, nullptr);
        view->resize(600, 300);
        view->show();
        // Lets the shown widget be laid out before the first sync, so that the 200 pixel split is
        // applied to a view that has its real size.
        QApplication::processEvents();
        view->sync();
    }

    void TearDown() override
    {
        // The view goes first, since it was built on the container's handle and must not outlive
        // that window.
        view.reset();
        WinDestroyWindow(cnr);
    }

    // Allocates a linked chain of three column descriptions, fills them in by walking
    // pNextFieldInfo and inserts them with one message. The pointers are also kept in columns,
    // where later tests use them to move the split or change a title's flags.
    void addColumns()
    {
        auto* first =
            static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), 0)));
        ASSERT_NE(first, nullptr);
        struct Spec {
            PSZ title;
            ULONG flData;
            // Where the column's data starts within Row. For a CFA_STRING column that place holds
            // a pointer to the text, for CFA_ULONG the number itself.
            ULONG offset;
        } specs[] = {
            {kName, CFA_STRING | CFA_LEFT | CFA_SEPARATOR, offsetof(Row, name)},
            {kDisks, CFA_ULONG | CFA_CENTER | CFA_SEPARATOR, offsetof(Row, disks)},
            {kVersion, CFA_STRING | CFA_RIGHT, offsetof(Row, version)},
        };
        PFIELDINFO f = first;
        for (const Spec& s : specs) {
            f->flData = s.flData | CFA_HORZSEPARATOR;
            // Titles are centred whatever the data's alignment, so a test can tell the two
            // settings apart: Name has a centred title over left-aligned cells.
            f->flTitle = CFA_CENTER | CFA_HORZSEPARATOR;
            f->pTitleData = s.title;
            f->offStruct = s.offset;
            columns.push_back(f);
            f = f->pNextFieldInfo;
        }
        // One position and a count of 3 place the whole chain at the front. The insertion answers
        // with the number of columns, hence the 3 expected below.
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 3};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi)), 3u);
    }

    // Appends samples[from, to) as records. The texts are shared by pointer, so a later change to
    // a sample's name reaches its record. The disk count is copied, so a later change to it does
    // not.
    void insertSamples(std::size_t from, std::size_t to)
    {
        // The count travels in a USHORT, so one call can insert at most 65535 records; a larger
        // range would be cut to its low 16 bits.
        const auto count = static_cast<USHORT>(to - from);
        auto* r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(count))));
        ASSERT_NE(r, nullptr);
        // The loop moves r along the chain, so its head is kept for the insertion message.
        PRECORDCORE first = r;
        for (std::size_t i = from; i < to; ++i, r = r->preccNextRecord) {
            auto* row = reinterpret_cast<Row*>(r);
            row->name = samples[i].name;
            row->disks = samples[i].disks;
            row->version = samples[i].version;
        }
        RECORDINSERT ri{sizeof(RECORDINSERT), PmCmaPosition(CMA_END), nullptr, TRUE, CMA_TOP, count};
        ASSERT_NE(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)), 0u);
    }

    QString cell(int row, int column) { return view->model().index(row, column).data().toString(); }

    // Reads the selection from the view's model, not from the container, so it shows what the last
    // sync brought over. One entry per shown row.
    std::vector<bool> selectedRows()
    {
        std::vector<bool> out;
        for (int r = 0; r < view->model().rowCount(); ++r)
            out.push_back(view->model().index(r, 0).data(ContainerModel::SelectedRole).toBool());
        return out;
    }

    // Delivers the event directly and synchronously to the target. The buttons argument is the
    // state after the event, so a release has to pass Qt::NoButton.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // A point 4 pixels in and halfway down the row, in the viewport's coordinates. Events using it
    // must go to pane.viewport(), not to the pane, whose origin also takes in the header.
    QPoint rowPoint(ContainerPane& pane, int row)
    {
        return QPoint(4, pane.rowViewportPosition(row) + pane.rowHeight(row) / 2);
    }

    // The first message of this kind waiting for the container, left in the queue.
    std::optional<QMSG> waiting(ULONG msg)
    {
        QMSG m;
        // The range msg to msg skips messages of other kinds. Because the message stays queued, a
        // later pumpPending still gives it to the container; until then, a second call finds the
        // same one again.
        if (WinPeekMsg(thread.hab(), &m, cnr, msg, msg, PM_NOREMOVE))
            return m;
        return std::nullopt;
    }
};

}  // namespace

// Checks the model against the samples first, then how the panes divide it. A pane numbers its
// columns from 0, and firstColumn() is what has to be added to get the container's number.
TEST_F(ContainerViewTest, PanesShowTheContainersRowsAndTheirOwnColumns)
{
    ASSERT_EQ(view->model().rowCount(), 3);
    ASSERT_EQ(view->model().columnCount(), 3);
    const QString expected[3][3] = {
        {"Cutlass", "3", "1.0"}, {QString::fromUtf8("über"), "1", "2.1"}, {"Parrot", "2", "0.9"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(r, c), expected[r][c]) << "row " << r << ", column " << c;

    // Each pane holds only its own columns: Name on the left, the rest on the right.
    EXPECT_EQ(view->leftPane().model()->columnCount(), 1);
    EXPECT_EQ(view->leftPane().firstColumn(), 0);
    EXPECT_EQ(view->rightPane().model()->columnCount(), 2);
    EXPECT_EQ(view->rightPane().firstColumn(), 1);
    // Row 2, own column 0 of the right pane is the container's column 1, so this reads Parrot's 2
    // and not its name.
    EXPECT_EQ(view->rightPane().model()->index(2, 0).data().toString(), "2") << "Parrot's # of disks";
    EXPECT_TRUE(view->rightPane().isVisible());
    EXPECT_TRUE(view->leftPane().horizontalHeader()->isVisible()) << "CA_DETAILSVIEWTITLES";
    EXPECT_FALSE(view->title().isVisible()) << "no CA_CONTAINERTITLE";
    EXPECT_EQ(view->leftPane().accessibleName(), "Brinekeg") << "the pane with the focus is named as the view";
    for (int c = 0; c < 3; ++c) {
        ContainerPane& pane = c == 0 ? view->leftPane() : view->rightPane();
        // From the container's column to the pane's: Version is 2 - 1 = 1 in the right pane, while
        // Name is 0 - 0 = 0 in the left one.
        const int own = c - pane.firstColumn();
        EXPECT_GE(pane.columnWidth(own), pane.fontMetrics().horizontalAdvance(cell(0, c)))
            << "sized to its contents";
        EXPECT_GE(pane.columnWidth(own), pane.horizontalHeader()->sectionSizeHint(own)) << "and to its title";
    }
}

// Columns of few distinct texts (a definition's names, small counts) are the
// common case: the one wide text among many repeated ones still sizes its
// column, as does the one large number.
TEST_F(ContainerViewTest, AColumnOfRepeatedTextsIsStillAsWideAsItsOneWideText)
{
    char shortName[] = "Sloop";
    char wideName[] = "Galleon of the Seven Seas";
    char shortVersion[] = "1.0";
    char wideVersion[] = "10.12.1999b";
    constexpr USHORT kRows = 200;  // every row is in the sample
    // A count of 0 stands for all the records, and CMA_FREE releases them as well, so only the 200
    // inserted below are measured.
    WinSendMsg(cnr, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
    auto* r = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(kRows))));
    ASSERT_NE(r, nullptr);
    PRECORDCORE first = r;
    for (USHORT i = 0; i < kRows; ++i, r = r->preccNextRecord) {
        auto* row = reinterpret_cast<Row*>(r);
        // Each column's wide value sits in a different row, away from the start, so neither
        // measuring the first few rows nor measuring one row for all columns would pass.
        row->name = i == 137 ? wideName : shortName;
        // The largest ULONG, ten digits wide, among values of one digit.
        row->disks = i == 61 ? 4294967295u : 2;
        row->version = i == 90 ? wideVersion : shortVersion;
    }
    RECORDINSERT ri{sizeof(RECORDINSERT), PmCmaPosition(CMA_END), nullptr, TRUE, CMA_TOP, kRows, FALSE};
    ASSERT_NE(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)), 0u);
    view->sync();

    ContainerPane& left = view->leftPane();
    ContainerPane& right = view->rightPane();
    EXPECT_GE(left.columnWidth(0), left.fontMetrics().horizontalAdvance(wideName)) << "Name";
    EXPECT_GE(right.columnWidth(0), right.fontMetrics().horizontalAdvance("4294967295")) << "# of disks";
    EXPECT_GE(right.columnWidth(1), right.fontMetrics().horizontalAdvance(wideVersion)) << "Version";
    // The upper bound. Without it, a column made far too wide would satisfy the checks above.
    EXPECT_LT(right.columnWidth(1), right.fontMetrics().horizontalAdvance(wideVersion) * 2)
        << "no wider than its widest text and margins";
}

// What a screen reader is told of each pane: its own columns and titles only.
static QStringList readColumns(ContainerPane& pane)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&pane);
    QStringList titles;
    // A marker in place of an empty list, because an empty list is a valid answer here: the right
    // pane has a table without columns when there is no split.
    if (!reader || !reader->tableInterface())
        return {"no table"};
    QAccessibleTableInterface* table = reader->tableInterface();
    for (int c = 0; c < table->columnCount(); ++c)
        titles << table->columnDescription(c);
    return titles;
}

// One position of the split and what each pane must then tell. The right pane's first column moves
// with the split, so rightCell for Parrot is its disk count in one case and its version in
// another.
struct PaneReadingCase {
    const char* name;
    int lastLeft;  // the left pane's last column; -1: one pane
    QStringList left;
    QStringList right;
    QString rightCell;  // what the reader hears in the right pane's first column, third row
};

// Moves the split on one living view, so the panes must also drop columns they showed in the case
// before, not just start out with the right ones.
TEST_F(ContainerViewTest, AScreenReaderHearsOnlyEachPanesOwnColumns)
{
    const PaneReadingCase cases[] = {
        {"split after Name", 0, {"Name"}, {"# of disks", "Version"}, "2"},
        {"split after # of disks", 1, {"Name", "# of disks"}, {"Version"}, "0.9"},
        {"one pane", -1, {"Name", "# of disks", "Version"}, {}, ""},
    };
    for (const PaneReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNRINFO info{};
        info.cb = sizeof info;
        // A null last column means no split: the left pane takes all three columns and the right
        // one is left with none.
        info.pFieldInfoLast = c.lastLeft < 0 ? nullptr : columns[c.lastLeft];
        ASSERT_TRUE(WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST)));
        view->sync();
        EXPECT_EQ(readColumns(view->leftPane()), c.left);
        EXPECT_EQ(readColumns(view->rightPane()), c.right);
        QAccessibleTableInterface* right =
            QAccessible::queryAccessibleInterface(&view->rightPane())->tableInterface();
        ASSERT_NE(right, nullptr);
        // The rows do not depend on the columns: the right pane still reports 3 rows in the
        // one-pane case, where it has no cell to give and cellAt is expected to yield no text.
        EXPECT_EQ(right->rowCount(), 3);
        QAccessibleInterface* cell = right->cellAt(2, 0);
        EXPECT_EQ(cell ? cell->text(QAccessible::Name) : QString(), c.rightCell);
        // Asks whether the pane itself is hidden within the view, whatever the state of the window
        // around it.
        EXPECT_EQ(view->rightPane().isVisibleTo(view.get()), c.lastLeft >= 0);
    }
}

// The three columns were given a different data alignment each but the same title alignment, so a
// mix-up between columns, or between flData and flTitle, shows.
TEST_F(ContainerViewTest, TitlesAndAlignmentsFollowTheColumnFlags)
{
    const QString titles[] = {"Name", "# of disks", "Version"};
    const Qt::Alignment data[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(view->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titles[c]);
        auto title =
            view->model().headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Masked to the horizontal part, since the role's value may carry a vertical alignment
        // too.
        EXPECT_EQ(title & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        auto cellAlignment = view->model().index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(cellAlignment & Qt::AlignHorizontal_Mask, data[c]);
        // Name and # of disks were given CFA_SEPARATOR and Version was not, hence c < 2. The title
        // separator below was asked for in every column.
        EXPECT_EQ(view->model().index(0, c).data(ContainerModel::SeparatorRole).toBool(), c < 2);
        EXPECT_TRUE(view->model().headerData(c, Qt::Horizontal, ContainerModel::TitleSeparatorRole).toBool());
    }
}

TEST_F(ContainerViewTest, SeparatorsAreDrawnOnlyRightOfTheColumnsThatAskForThem)
{
    ContainerPane& right = view->rightPane();
    // Grabs the viewport alone, so the image's coordinates are those of rowPoint and
    // columnViewportPosition, with no header to add.
    QImage shown = right.viewport()->grab().toImage();
    const int y = rowPoint(right, 0).y();
    // By the model's column: the right pane starts at # of disks.
    auto rightEdge = [&](int c) {
        const int own = c - right.firstColumn();
        // The column's last pixel: one that starts at 0 and is 80 wide ends at 79.
        return right.columnViewportPosition(own) + right.columnWidth(own) - 1;
    };
    // A palette may hold different colours for active and inactive windows, and whether the test's
    // window is active depends on the desktop, so the group is looked up before comparing pixels.
    const auto group = right.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QRgb line = right.palette().color(group, QPalette::Mid).rgb();
    EXPECT_EQ(shown.pixel(rightEdge(1), y), line) << "# of disks has CFA_SEPARATOR";
    EXPECT_NE(shown.pixel(rightEdge(2), y), line) << "Version has none";
    // The pixel just inside the edge must differ, so the line is one pixel wide.
    EXPECT_NE(shown.pixel(rightEdge(1) - 1, y), line);
}

// Follows the split bar both ways: from the container's xVertSplitbar of 200 to the splitter, then
// from a drag back to the container through a posted message.
TEST_F(ContainerViewTest, SplitBarStartsWhereTheContainerHasItAndADragIsPosted)
{
    EXPECT_EQ(view->splitter().sizes().value(0), 200);
    EXPECT_EQ(view->leftPane().width(), 200);
    view->resize(800, 300);
    QApplication::processEvents();
    EXPECT_EQ(view->leftPane().width(), 200) << "a wider view widens the right pane";

    // Handle 1 lies between the two panes; QSplitter's handle 0 comes before the first widget and
    // is not shown.
    QSplitterHandle* handle = view->splitter().handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    sendMouse(handle, QEvent::MouseButtonPress, grip);
    // 60 pixels to the right of a bar at 200, hence the 260 expected in the message and, once it
    // is dispatched, in the container.
    sendMouse(handle, QEvent::MouseMove, grip + QPoint(60, 0));
    sendMouse(handle, QEvent::MouseButtonRelease, grip + QPoint(60, 0), Qt::NoButton);
    auto posted = waiting(PMM_CNRSPLITBAR);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(LONGFROMMP(posted->mp1), 260u);
    thread.pumpPending();
    CNRINFO info{};
    WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    EXPECT_EQ(info.xVertSplitbar, 260) << "the container follows the user's drag";
}

// Checks the selection at three moments: posted but not handled, where nothing may be selected;
// handled and synced, where row 2 is; and in the container's own answer, which must name the same
// record.
TEST_F(ContainerViewTest, AClickIsPostedAndOnlyTheContainerSelects)
{
    ContainerPane& right = view->rightPane();
    sendMouse(right.viewport(), QEvent::MouseButtonPress, rowPoint(right, 2));
    sendMouse(right.viewport(), QEvent::MouseButtonRelease, rowPoint(right, 2), Qt::NoButton);
    auto posted = waiting(PMM_CNRSELECT);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(LONGFROMMP(posted->mp1), 2u);
    // Syncing before the queue is pumped is deliberate. The container has not seen the click yet,
    // so a row selected now could only be the view's own doing.
    view->sync();
    EXPECT_EQ(selectedRows(), (std::vector<bool>{false, false, false})) << "Qt selects nothing by itself";
    EXPECT_FALSE(right.selectionModel()->hasSelection());

    thread.pumpPending();
    view->sync();
    EXPECT_EQ(selectedRows(), (std::vector<bool>{false, false, true}));
    QImage shown = right.viewport()->grab().toImage();
    // Two pixels into # of disks, whose short number is centred, so the pixel is the cell's
    // background and not its text.
    const int x = right.columnViewportPosition(1 - right.firstColumn()) + 2;
    const auto group = right.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QRgb highlight = right.palette().color(group, QPalette::Highlight).rgb();
    EXPECT_EQ(shown.pixel(x, rowPoint(right, 2).y()), highlight) << "the selected row is drawn selected";
    EXPECT_NE(shown.pixel(x, rowPoint(right, 1).y()), highlight);
    auto* selected = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
        cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED))));
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(reinterpret_cast<Row*>(selected)->name, "Parrot");

    // A double click goes out as a message of its own kind, here for row 0 and from the other
    // pane.
    sendMouse(view->leftPane().viewport(), QEvent::MouseButtonDblClick, rowPoint(view->leftPane(), 0));
    auto opened = waiting(PMM_CNROPEN);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(LONGFROMMP(opened->mp1), 0u);
}

// The sort function is set for later insertions and then run on the records already there. Sorted
// by disks, the order is über 1, Parrot 2, Doubloon 2, Cutlass 3: Doubloon is inserted with
// CMA_END but lands before Cutlass, and after Parrot, its equal.
TEST_F(ContainerViewTest, InsertedRecordsAppearInTheContainersOrder)
{
    CNRINFO info{};
    info.pSortRecord = byDisks;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PSORTRECORD));
    WinSendMsg(cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(&byDisks), 0);
    // Stays within the reserved capacity, so the three records already inserted keep valid text
    // pointers.
    samples.push_back({"Doubloon", 2, "3.0"});
    insertSamples(3, 4);
    view->sync();
    ASSERT_EQ(view->model().rowCount(), 4);
    EXPECT_EQ((std::vector<QString>{cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0)}),
              (std::vector<QString>{QString::fromUtf8("über"), "Parrot", "Doubloon", "Cutlass"}));

    std::strcpy(samples[2].name, "Galleon");  // the program changes a text in place, then invalidates
    // With a count of 0 the message covers all the records. The container cannot notice a text
    // changed behind its pointer, so it has to be told.
    WinSendMsg(cnr, CM_INVALIDATERECORD, 0, MPFROM2SHORT(0, CMA_ERASE));
    view->sync();
    EXPECT_EQ(cell(1, 0), "Galleon");
}

TEST_F(ContainerViewTest, ColoursAndFontComeFromThePresentationParameters)
{
    LONG fore = CLR_RED;
    LONG back = CLR_PALEGRAY;
    ASSERT_TRUE(WinSetPresParam(cnr, PP_FOREGROUNDCOLORINDEX, sizeof fore, &fore));
    ASSERT_TRUE(WinSetPresParam(cnr, PP_BACKGROUNDCOLORINDEX, sizeof back, &back));
    // An array, not a pointer, so that sizeof below gives the text's length with its terminator,
    // as the parameter needs.
    const char font[] = "18.Tms Rmn";
    ASSERT_TRUE(WinSetPresParam(cnr, PP_FONTNAMESIZE, sizeof font, font));
    WindowSnapshot snapshot;
    ASSERT_TRUE(takeSnapshot(cnr, &snapshot));
    applyAppearance(*view, snapshot);  // as the back end does for ChangePresParams
    QApplication::processEvents();

    ULONG red = 0, gray = 0;
    ASSERT_TRUE(PmColorIndexToRgb(CLR_RED, &red));
    ASSERT_TRUE(PmColorIndexToRgb(CLR_PALEGRAY, &gray));
    for (ContainerPane* pane : {&view->leftPane(), &view->rightPane()}) {
        EXPECT_EQ(pane->palette().color(QPalette::Text), colorFromRgb(red));
        EXPECT_EQ(pane->palette().color(QPalette::Base), colorFromRgb(gray));
        // Compared with what QtFont makes of the same string, not with the name in it, since the
        // font shown is the one the mapping chooses.
        EXPECT_EQ(pane->font().family(), QtFont(font).family());
        // The two pixels added to the font's height are part of the expected row height, so a
        // change to the view's row padding has to be made here as well.
        EXPECT_EQ(pane->verticalHeader()->defaultSectionSize(), QFontMetrics(QtFont(font)).height() + 2)
            << "rows are one line of the font high";
    }
}

// 65535 is the most that insertSamples can send in one message. The test checks that the last row
// is reachable, and that the End key, handled by the container, scrolls both panes to it.
TEST_F(ContainerViewTest, SixtyFiveThousandRowsAndTheSelectionKeptInView)
{
    // Below the reserved 70000, so nothing moves. The first three samples keep their texts, which
    // is why the loop starts at 3.
    samples.resize(65535);
    for (std::size_t i = 3; i < samples.size(); ++i) {
        std::snprintf(samples[i].name, sizeof samples[i].name, "Sloop %hu", static_cast<unsigned short>(i));
        samples[i].disks = static_cast<ULONG>(i % 7);
        std::strcpy(samples[i].version, "1.0");
    }
    // The old records point at the same samples, so they are removed first; otherwise the first
    // three would appear twice and the row count would be 65538.
    WinSendMsg(cnr, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
    insertSamples(0, samples.size());
    view->sync();
    ASSERT_EQ(view->model().rowCount(), 65535);
    EXPECT_EQ(cell(65534, 0), "Sloop 65534");

    // Posted to the container, not sent to the view as a key event: the container moves its cursor
    // and selection, and the view has to follow on sync.
    WinPostMsg(cnr, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_END));
    thread.pumpPending();
    view->sync();
    ContainerPane& right = view->rightPane();
    const int bottomRow = right.rowAt(right.viewport()->height() - 1);
    // rowAt gives -1 when the point lies below the last row, so both the last row and empty space
    // there mean the end is in view.
    EXPECT_TRUE(bottomRow == 65534 || bottomRow == -1) << bottomRow;
    EXPECT_EQ(right.verticalScrollBar()->value(), right.verticalScrollBar()->maximum());
    EXPECT_EQ(view->leftPane().verticalScrollBar()->value(), right.verticalScrollBar()->value())
        << "both panes show the same rows";
    EXPECT_TRUE(view->model().index(65534, 0).data(ContainerModel::SelectedRole).toBool());
}

namespace {

// A container in a real window, drawn by the back end's own mirror.
class ContainerInWindow : public qt_testing::QtSession {
protected:
    // One mouse move as a subclassed pane received it: which window, and where.
    struct Move {
        HWND hwnd;
        LONG x, y;
        bool operator==(const Move&) const = default;
    };
    // Static because window procedures are plain functions with no fixture to reach. Statics
    // outlive a test, so SetUp clears the list.
    static inline std::vector<Move> moves;
    // The procedures replaced by subclassing, left pane at 0 and right pane at 1, which are the
    // indexes leftProc and rightProc pass on.
    static inline PFNWP oldProcs[2] = {nullptr, nullptr};
    static constexpr HPOINTER kSword = 0x2001;

    // Shared body of both pane procedures. A move is noted, sets the pointer and ends here with
    // TRUE; everything else goes on to the pane's former procedure, which the pane needs to keep
    // working.
    static MRESULT pointerProc(int pane, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg != WM_MOUSEMOVE)
            return oldProcs[pane](hwnd, msg, mp1, mp2);
        // The coordinates travel as 16-bit halves. Casting to SHORT before they widen to LONG
        // keeps the sign, so 0xFFFF is noted as -1 and not 65535.
        moves.push_back({hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
        WinSetPointer(HWND_DESKTOP, kSword);
        return TRUE;
    }
    static MRESULT leftProc(HWND h, ULONG m, MPARAM a, MPARAM b) { return pointerProc(0, h, m, a, b); }
    static MRESULT rightProc(HWND h, ULONG m, MPARAM a, MPARAM b) { return pointerProc(1, h, m, a, b); }

    HWND cnr = 0;
    Sample samples[2] = {{"Cutlass", 3, "1.0"}, {"Parrot", 2, "0.9"}};

    // Builds a smaller container than the other fixture, with just Name and Version, inside a
    // visible frame. No view is made here: the back end creates it, and the flush at the end makes
    // it exist before a test asks for it.
    void SetUp() override
    {
        QtSession::SetUp();
        moves.clear();
        HWND client = 0;
        makeFrame("Details", 100, 100, 640, 360, &client);
        cnr = WinCreateWindow(client, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_READONLY, 0, 0, 600, 300,
                              client, HWND_TOP, 3000, nullptr, nullptr);
        ASSERT_NE(cnr, 0u);
        auto* first =
            static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(2), 0)));
        first->flData = CFA_STRING | CFA_LEFT;
        first->offStruct = offsetof(Row, name);
        first->pNextFieldInfo->flData = CFA_STRING | CFA_RIGHT;
        first->pNextFieldInfo->offStruct = offsetof(Row, version);
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 2};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi)), 2u);
        CNRINFO info{};
        // Name is the last column on the left, which leaves Version alone on the right.
        info.pFieldInfoLast = first;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        info.xVertSplitbar = 200;
        WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info),
                   MPFROMLONG(CMA_PFIELDINFOLAST | CMA_FLWINDOWATTR | CMA_XVERTSPLITBAR));
        auto* r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(2))));
        // The head of the chain, kept because r is moved along while the records are filled.
        PRECORDCORE chain = r;
        for (Sample& s : samples) {
            reinterpret_cast<Row*>(r)->name = s.name;
            reinterpret_cast<Row*>(r)->version = s.version;
            r = r->preccNextRecord;
        }
        RECORDINSERT ri{sizeof(RECORDINSERT), PmCmaPosition(CMA_END), nullptr, TRUE, CMA_TOP, 2};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(chain), MPFROMP(&ri)), 2u);
        backend().flush();
        QApplication::processEvents();
    }

    // As the program finds them: by class name in a child walk.
    HWND pane(PCSZ className)
    {
        HENUM e = WinBeginEnumWindows(cnr);
        HWND found = 0;
        // Tests found before fetching the next child, so the walk stops at the first match. Both
        // ways out of the loop lead to WinEndEnumWindows, which releases the enumeration.
        for (HWND child; !found && (child = WinGetNextWindow(e));) {
            // Room for three characters and the terminator, so a class name longer than that
            // cannot be matched by this walk.
            char name[4] = {};
            WinQueryClassName(child, sizeof name, name);
            if (std::string(name) == className)
                found = child;
        }
        WinEndEnumWindows(e);
        return found;
    }

    // The cast gives null if the container is drawn by some other widget, so that has to be ruled
    // out before the reference is used, as the first assertion of the pointer test does.
    ContainerView& view() { return *dynamic_cast<ContainerView*>(widgetOf(cnr)); }

    // A move with no button held, which keeps it a plain hover and not a drag.
    void moveOver(QWidget* widget, QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

}  // namespace

// Subclasses both panes as a program would, then moves Qt's mouse over each viewport. One move per
// pane, in that order and with the right window, shows that each viewport is tied to its own pane
// window.
TEST_F(ContainerInWindow, MovesOverEitherPaneReachTheProgramsPointerProcedure)
{
    ASSERT_NE(dynamic_cast<ContainerView*>(widgetOf(cnr)), nullptr)
        << "the back end draws containers with the view";
    HWND left = pane(WC_CNR_LEFTPANE);
    HWND right = pane(WC_CNR_RIGHTPANE);
    oldProcs[0] = WinSubclassWindow(left, leftProc);
    oldProcs[1] = WinSubclassWindow(right, rightProc);
    // Cleared first, so that finding kSword afterwards proves a pane procedure set it.
    WinSetPointer(HWND_DESKTOP, 0);

    moveOver(view().leftPane().viewport(), QPoint(10, 10));
    moveOver(view().rightPane().viewport(), QPoint(20, 12));
    thread.pumpPending();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, left);
    EXPECT_EQ(moves[1].hwnd, right);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), kSword);
}

// Runs the whole circle with no call to sync: a Qt press is posted, the container selects, and the
// back end updates the view.
TEST_F(ContainerInWindow, TheContainersDecisionComesBackToTheView)
{
    ContainerPane& left = view().leftPane();
    const QPoint row1(4, left.rowViewportPosition(1) + left.rowHeight(1) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(row1), QPointF(left.viewport()->mapToGlobal(row1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(left.viewport(), &press);
    // The answer takes several steps through both the PM queue and the back end, so the test pumps
    // until the model shows it instead of pumping once.
    ASSERT_TRUE(pumpUntil([&] {
        return view().model().index(1, 0).data(ContainerModel::SelectedRole).toBool();
    })) << "posted, selected by the container, shown by the view";
    auto* selected = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
        cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED))));
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(reinterpret_cast<Row*>(selected)->name, "Parrot");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr) << "a click on a record area focuses the container";
}

namespace {

// Searches depth first, testing a node before its children, and returns the first one that says it
// has the focus, or null. A null child is accepted, so the results of child() can be passed in
// unchecked.
QAccessibleInterface* focusedReader(QAccessibleInterface* within)
{
    if (!within)
        return nullptr;
    if (within->state().focused)
        return within;
    for (int i = 0; i < within->childCount(); ++i)
        if (QAccessibleInterface* found = focusedReader(within->child(i)))
            return found;
    return nullptr;
}

// Column 0 (Name) lies in the left pane, columns 1 and 2 in the right one.
class ContainerTitlesView : public ContainerViewTest {
protected:
    // The middle of a title, in the pane's own numbering. Staying clear of the edges matters,
    // because a press there starts a resize and is not a click.
    QPoint titlePoint(ContainerPane& pane, int section)
    {
        QHeaderView* header = pane.horizontalHeader();
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    }
    void click(ContainerPane& pane, QPoint at)
    {
        // The header is a scroll area of its own, so its mouse events go to its viewport, which is
        // also what titlePoint's coordinates refer to.
        QWidget* header = pane.horizontalHeader()->viewport();
        sendMouse(header, QEvent::MouseButtonPress, at);
        sendMouse(header, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
};

// A TRUE answer keeps the record in view. Of the three samples just one passes, hence the 1 that
// CM_FILTER is expected to return.
BOOL keepParrot(PRECORDCORE record, PVOID)
{
    return std::strcmp(reinterpret_cast<Row*>(record)->name, "Parrot") == 0;
}

}  // namespace

// Given the focus, the view's pane with the rows' names is what a screen
// reader reads, named after the view, and the container's selected row is
// selected there: the entry under the cursor is the one spoken.
TEST_F(ContainerInWindow, AScreenReaderFindsTheFocusOnTheSelectedRow)
{
    CNRINFO info{};
    char title[] = "Brinekeg";
    info.pszCnrTitle = title;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_CNRTITLE));
    // The second record in item order, Parrot, reached by stepping on from the first. Using a row
    // other than 0 keeps a default current row from passing for the selected one.
    auto* second = static_cast<PRECORDCORE>(PVOIDFROMMR(
        WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))))->preccNextRecord;
    // Sets the selection and the cursor together, since the test looks at both: the reader's
    // selected rows and the pane's current index.
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(second), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    WinSetFocus(HWND_DESKTOP, cnr);
    backend().flush();
    QApplication::processEvents();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view().window());
    QAccessibleInterface* focus = focusedReader(window);
    ASSERT_NE(focus, nullptr) << "something has the reader's focus";
    EXPECT_EQ(focus->object(), &view().leftPane());
    EXPECT_EQ(focus->role(), QAccessible::Table);
    EXPECT_EQ(focus->text(QAccessible::Name), "Brinekeg");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&view())->state().focused)
        << "the view's own widget hands its focus on";

    // Both panes must agree, although only the left one has the focus: a record is selected across
    // the split, and the unselected row 0 must not be reported.
    for (ContainerPane* pane : {&view().leftPane(), &view().rightPane()}) {
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(pane)->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->selectedRows(), QList<int>{1});
        QAccessibleInterface* cell = table->cellAt(1, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->state().selected);
        EXPECT_FALSE(table->cellAt(0, 0)->state().selected);
    }
    EXPECT_EQ(view().leftPane().currentIndex().row(), 1) << "the row a reader speaks on focus";

    // The container's selection moves, and the reader's with it; nothing selected, nothing read.
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(second), MPFROM2SHORT(FALSE, CRA_SELECTED));
    backend().flush();
    QApplication::processEvents();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&view().leftPane())->tableInterface()->selectedRows().isEmpty());
}

TEST_F(ContainerTitlesView, AClickOnATitleIsPostedAsTheContainersColumn)
{
    click(view->rightPane(), titlePoint(view->rightPane(), 1));
    auto posted = waiting(PMM_CNRTITLECLICK);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(LONGFROMMP(posted->mp1), 2u) << "the right pane's second title is the container's column 2";
    // waiting leaves its message in the queue, so the first click has to be pumped out; otherwise
    // the next call would find it again and report column 2.
    thread.pumpPending();
    click(view->leftPane(), titlePoint(view->leftPane(), 0));
    posted = waiting(PMM_CNRTITLECLICK);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(LONGFROMMP(posted->mp1), 0u);
    thread.pumpPending();

    // A drag of a title's edge sizes the column and is no click.
    QHeaderView* header = view->rightPane().horizontalHeader();
    // The last pixel of the right pane's first title, close enough to the border for the header to
    // take a press as a resize. The messages of both earlier clicks have been pumped by now, so
    // one found after the drag would be the drag's own.
    const QPoint edge(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, header->height() / 2);
    sendMouse(header->viewport(), QEvent::MouseMove, edge, Qt::NoButton);
    sendMouse(header->viewport(), QEvent::MouseButtonPress, edge);
    sendMouse(header->viewport(), QEvent::MouseMove, edge + QPoint(30, 0));
    sendMouse(header->viewport(), QEvent::MouseButtonRelease, edge + QPoint(30, 0), Qt::NoButton);
    EXPECT_FALSE(waiting(PMM_CNRTITLECLICK).has_value());
}

TEST_F(ContainerTitlesView, TheSortMarkFollowsTheColumnThatCarriesIt)
{
    // Leaves CFA_SORTMARK on one column and clears it from the other two. The flags are changed in
    // the container's own column structures, so the container is told through
    // CM_INVALIDATEDETAILFIELDINFO before the view syncs.
    auto mark = [&](int column) {
        for (int c = 0; c < 3; ++c)
            columns[static_cast<std::size_t>(c)]->flTitle =
                c == column ? columns[static_cast<std::size_t>(c)]->flTitle | CFA_SORTMARK
                            : columns[static_cast<std::size_t>(c)]->flTitle & ~CFA_SORTMARK;
        ASSERT_TRUE(WinSendMsg(cnr, CM_INVALIDATEDETAILFIELDINFO, 0, 0));
        view->sync();
    };
    QHeaderView* left = view->leftPane().horizontalHeader();
    QHeaderView* right = view->rightPane().horizontalHeader();
    EXPECT_FALSE(left->isSortIndicatorShown());
    EXPECT_FALSE(right->isSortIndicatorShown());
    // The container's column 2 is section 1 of the right header, and the left header must stay
    // unmarked.
    mark(2);
    EXPECT_FALSE(left->isSortIndicatorShown());
    ASSERT_TRUE(right->isSortIndicatorShown());
    EXPECT_EQ(right->sortIndicatorSection(), 1);
    mark(0);
    ASSERT_TRUE(left->isSortIndicatorShown());
    EXPECT_EQ(left->sortIndicatorSection(), 0);
    EXPECT_FALSE(right->isSortIndicatorShown());
    // A clickable QHeaderView that shows a sort indicator turns it over by itself on a click. The
    // mark belongs to the container, so the order must be the same afterwards.
    click(view->leftPane(), titlePoint(view->leftPane(), 0));
    view->sync();
    EXPECT_EQ(left->sortIndicatorOrder(), Qt::AscendingOrder) << "a click does not turn the mark over";
}

// Rows in the view are counted among the records shown, so a click on row 0 under the filter must
// select Parrot, the third record. Lifting the filter then shows the selection at row 2, which
// proves the record was selected and not the position.
TEST_F(ContainerTitlesView, AFilterLeavesOnlyTheShownRowsInThePanes)
{
    ASSERT_EQ(WinSendMsg(cnr, CM_FILTER, MPFROMP(reinterpret_cast<void*>(keepParrot)), 0), 1u);
    view->sync();
    ASSERT_EQ(view->model().rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "Parrot");
    ContainerPane& right = view->rightPane();
    sendMouse(right.viewport(), QEvent::MouseButtonPress, rowPoint(right, 0));
    sendMouse(right.viewport(), QEvent::MouseButtonRelease, rowPoint(right, 0), Qt::NoButton);
    thread.pumpPending();
    view->sync();
    EXPECT_EQ(selectedRows(), (std::vector<bool>{true})) << "row 0 of those shown is the third record";
    // A null filter function brings all the records back.
    WinSendMsg(cnr, CM_FILTER, 0, 0);
    view->sync();
    EXPECT_EQ(view->model().rowCount(), 3);
    EXPECT_EQ(selectedRows(), (std::vector<bool>{false, false, true}));
}
