/*
 * Shows a run of neighbouring columns of a flat source table as a table of its own: first_ is
 * added to a column on its way to the source and taken off on the way back, while rows pass
 * unchanged. Only the run itself is stored, and counts are read from the source on each call. The
 * source's change signals are sent on with their columns shifted and cut to the run, and its
 * resets become resets of this model. The run is empty until setColumns() gives it a width.
 */
#include "platform/qt/column_range_model.h"

#include <algorithm>

namespace pmqt {

ColumnRangeModel::ColumnRangeModel(QAbstractItemModel* source, QObject* parent) : QAbstractProxyModel(parent)
{
    setSourceModel(source);
    // The container's model only resets or changes data: nothing else to follow.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // The source's two reset signals bracket this model's reset as well, so views drop their old
    // indexes before the new counts are read.
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &ColumnRangeModel::sourceDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &ColumnRangeModel::sourceHeaderDataChanged);
}

bool ColumnRangeModel::setColumns(int first, int count)
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    // An unchanged run must not reset, since a reset costs the attached views their state.
    if (first == first_ && count == count_)
        return false;
    // Moving the run changes what each column number stands for, so existing indexes cannot be
    // kept and a full reset is needed.
    beginResetModel();
    first_ = first;
    count_ = count;
    endResetModel();
    return true;
}

QModelIndex ColumnRangeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ColumnRangeModel::parent(const QModelIndex&) const
{
    return {};
}

int ColumnRangeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sourceModel()->rowCount();
}

// Never more than the model has, while it changes its columns.
int ColumnRangeModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // With 5 source columns, first_ 3 and count_ 4, this gives 2; with first_ 6 the difference is
    // -1 and gives 0. setColumns() keeps count_ from being negative, which std::clamp needs for
    // its upper bound.
    return std::clamp(sourceModel()->columnCount() - first_, 0, count_);
}

QModelIndex ColumnRangeModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    return sourceModel()->index(proxyIndex.row(), first_ + proxyIndex.column());
}

QModelIndex ColumnRangeModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    // A source column left of the run becomes negative here, and one right of it too large;
    // index() turns both into an invalid index.
    return index(sourceIndex.row(), sourceIndex.column() - first_);
}

QVariant ColumnRangeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections are shifted; vertical ones are rows, which have the source's
    // numbers.
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        section += first_;
    }
    return sourceModel()->headerData(section, orientation, role);
}

// A change that covers columns of other panes is passed on for this pane's share.
void ColumnRangeModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles)
{
    // With first_ 2 and three columns shown, a change of source columns 0 to 3 becomes 0 to 1
    // here. A change of source columns 0 to 1 gives left 0 and right -1, so nothing is sent.
    const int left = std::max(topLeft.column() - first_, 0);
    const int right = std::min(bottomRight.column() - first_, columnCount() - 1);
    if (left > right)
        return;
    emit dataChanged(index(topLeft.row(), left), index(bottomRight.row(), right), roles);
}

void ColumnRangeModel::sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Vertical) {
        emit headerDataChanged(orientation, first, last);
        return;
    }
    const int left = std::max(first - first_, 0);
    const int right = std::min(last - first_, columnCount() - 1);
    if (left <= right)
        emit headerDataChanged(orientation, left, right);
}

}  // namespace pmqt
