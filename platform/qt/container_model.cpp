/*
 * Shows a container control's records and columns to Qt's views as a table. The row and column
 * counts are those of the last sync(), while texts, alignments and flags are read from the
 * container at each call, under the window lock. After the container changes, sync() must run: it
 * compares generation counters, counts and selection with those it kept, signals the views and
 * returns what changed as flag bits. sampleColumn() picks texts from which a column's width can be
 * measured.
 */
#include "platform/qt/container_model.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "platform/pm/controls/container_state.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

// Centre wins if the right flag is set too, and left is the default; in vertical() top wins over
// bottom, with the middle as default.
Qt::Alignment horizontal(ULONG flags)
{
    if (flags & CFA_CENTER)
        return Qt::AlignHCenter;
    if (flags & CFA_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::Alignment vertical(ULONG flags)
{
    if (flags & CFA_TOP)
        return Qt::AlignTop;
    if (flags & CFA_BOTTOM)
        return Qt::AlignBottom;
    return Qt::AlignVCenter;
}

QString cellText(PRECORDCORE record, const FIELDINFO& column)
{
    // Text is tried first, then a number; a cell with neither is empty. A number of 0 is still
    // drawn, as "0".
    if (PCSZ text = pm::columnText(record, column))
        return FromCp437(text);
    ULONG number;
    if (pm::columnNumber(record, column, &number))
        return QString::number(number);
    return {};
}

}  // namespace

ContainerModel::ContainerModel(HWND container, QObject* parent)
    : QAbstractTableModel(parent), container_(container)
{
}

int ContainerModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children. The stored count is
    // returned, not the container's present one, because Qt's views must not see it change outside
    // a model reset.
    return parent.isValid() ? 0 : rows_;
}

int ContainerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

// Between a change of the container and the next sync() the counts may
// differ from the views'; a cell beyond the container's is drawn empty.
QVariant ContainerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Held until the return, because the column and the record are used through pointers into the
    // container's state.
    pm::WindowLockGuard lock(pm::windowLock());
    const auto* state = pm::controlState<pm::ContainerState>(container_);
    if (!state || static_cast<std::size_t>(index.column()) >= state->columns.size())
        return {};
    const FIELDINFO& column = *state->columns[static_cast<std::size_t>(index.column())];
    // These roles depend on the column alone, so they are answered before the row is looked up,
    // even for a row the container no longer has.
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(horizontal(column.flData) | vertical(column.flData));
    case SeparatorRole:
        return (column.flData & CFA_SEPARATOR) != 0;
    default:
        break;
    }
    const auto& shown = pm::shownRecords(*state);
    if (static_cast<std::size_t>(index.row()) >= shown.size())
        return {};
    PRECORDCORE record = shown[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(record, column);
    case SelectedRole:
        return (record->flRecordAttr & CRA_SELECTED) != 0;
    default:
        return {};
    }
}

QVariant ContainerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    pm::WindowLockGuard lock(pm::windowLock());
    const auto* state = pm::controlState<pm::ContainerState>(container_);
    // Unlike a valid index, a section is a plain number that may be negative, and the cast would
    // turn that into a huge one.
    if (!state || section < 0 || static_cast<std::size_t>(section) >= state->columns.size())
        return {};
    const FIELDINFO& column = *state->columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        // Titles are texts unless they are pictures, which this view does not draw.
        return column.pTitleData && !(column.flTitle & CFA_BITMAPORICON)
                   ? FromCp437(static_cast<PCSZ>(column.pTitleData))
                   : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(horizontal(column.flTitle) | Qt::AlignVCenter);
    // The line between columns follows the column's data flags, as in the cells, so that heading
    // and cells agree; the line under the title has its own flag.
    case SeparatorRole:
        return (column.flData & CFA_SEPARATOR) != 0;
    case TitleSeparatorRole:
        return (column.flTitle & CFA_HORZSEPARATOR) != 0;
    default:
        return {};
    }
}

unsigned ContainerModel::sync()
{
    int rows = 0;
    int columns = 0;
    ULONG layoutGeneration = 0;
    ULONG contentGeneration = 0;
    ContainerLook look;
    {
        // The lock covers only the copying. It is released before any signal goes out, since views
        // may answer a signal by calling data(), which takes the lock itself. Without a container
        // state the zeros above stay and the table becomes empty.
        pm::WindowLockGuard lock(pm::windowLock());
        const auto* state = pm::controlState<pm::ContainerState>(container_);
        if (state) {
            rows = static_cast<int>(pm::shownRecords(*state).size());
            columns = static_cast<int>(state->columns.size());
            layoutGeneration = state->layoutGeneration;
            contentGeneration = state->contentGeneration;
            look.windowAttr = state->windowAttr;
            look.title = FromCp437(state->title);
            // The container names this column by pointer; views need its position, or -1 if it is
            // not among the columns.
            auto last = std::find(state->columns.begin(), state->columns.end(), state->lastLeftColumn);
            look.lastLeftColumn =
                last == state->columns.end() ? -1 : static_cast<int>(last - state->columns.begin());
            look.selectedRow = state->selected ? pm::shownRow(*state, state->selected) : -1;
            auto marked = std::find_if(state->columns.begin(), state->columns.end(), [](PFIELDINFO column) {
                return (column->flTitle & CFA_SORTMARK) != 0;
            });
            look.sortedColumn =
                marked == state->columns.end() ? -1 : static_cast<int>(marked - state->columns.begin());
        }
    }
    // Differing counts force a reset even when the layout generation is unchanged, since
    // dataChanged cannot tell views of added or removed rows.
    const bool reset = layoutGeneration != layoutGeneration_ || rows != rows_ || columns != columns_;
    const int oldSelected = look_.selectedRow;
    // Worked out before the kept values are overwritten. Bits combine: new content together with a
    // moved selection returns Content and Selection, though one signal for the whole table serves
    // both.
    unsigned changed = (reset ? Layout : Nothing) |
                       (contentGeneration != contentGeneration_ ? Content : Nothing) |
                       (oldSelected != look.selectedRow ? Selection : Nothing);
    if (reset) {
        // Counts and look change between the two calls, so a view that asks again at the end of
        // the reset finds the new ones.
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        look_ = look;
        endResetModel();
    } else {
        look_ = look;
        if (contentGeneration != contentGeneration_ && rows_ > 0 && columns_ > 0) {
            emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
        } else if (oldSelected != look.selectedRow && columns_ > 0) {
            // Moving the selection from row 2 to row 5 redraws those two rows only; from no
            // selection, -1, it redraws just row 5.
            for (int row : {oldSelected, look.selectedRow})
                if (row >= 0 && row < rows_)
                    emit dataChanged(index(row, 0), index(row, columns_ - 1), {SelectedRole});
        }
    }
    // Kept only now, because the content generation is still compared above after the look has
    // been replaced.
    layoutGeneration_ = layoutGeneration;
    contentGeneration_ = contentGeneration;
    return changed;
}

std::vector<QString> ContainerModel::sampleColumn(int column, int limit) const
{
    std::vector<QString> texts;
    // Must last as long as seenTexts, which holds views of the characters columnText returned, not
    // copies.
    pm::WindowLockGuard lock(pm::windowLock());
    const auto* state = pm::controlState<pm::ContainerState>(container_);
    if (!state || column < 0 || static_cast<std::size_t>(column) >= state->columns.size() || limit <= 0)
        return texts;
    const FIELDINFO& field = *state->columns[static_cast<std::size_t>(column)];
    const auto& shown = pm::shownRecords(*state);
    const std::size_t n = shown.size();
    const std::size_t take = std::min<std::size_t>(n, static_cast<std::size_t>(limit));
    // Each text once: measuring is what sizing costs, and a column of names
    // from a short table (or of small numbers) repeats the same few.
    std::unordered_set<std::string_view> seenTexts;
    std::unordered_set<ULONG> seenNumbers;
    texts.reserve(take);
    for (std::size_t i = 0; i < take; ++i) {
        // Spreads the sample over the whole column: 1000 rows with a limit of 100 give rows 0, 10,
        // 20 up to 990, and 5 rows with a limit of 3 give 0, 1 and 3. With no rows the loop does
        // not run, so nothing is divided by zero.
        PRECORDCORE record = shown[take == n ? i : i * n / take];
        ULONG number;
        if (PCSZ text = pm::columnText(record, field)) {
            if (seenTexts.insert(text).second)
                texts.push_back(FromCp437(text));
        } else if (pm::columnNumber(record, field, &number)) {
            if (seenNumbers.insert(number).second)
                texts.push_back(QString::number(number));
        }
    }
    // May hold fewer texts than the limit, since repeats and cells with neither text nor number
    // add nothing.
    return texts;
}

}  // namespace pmqt
