// One pane's share of the container's columns: a run of the model's columns
// shown as the pane's own, so that the pane's table, its header and what a
// screen reader is told of it hold only the columns the pane draws. Rows are
// the model's rows, one for one.
#pragma once

#include <QAbstractProxyModel>

namespace pmqt {

class ColumnRangeModel : public QAbstractProxyModel {
public:
    explicit ColumnRangeModel(QAbstractItemModel* source, QObject* parent = nullptr);

    // The model's columns first..first+count-1 become this one's 0..count-1.
    // Returns whether the run changed (the views were reset).
    bool setColumns(int first, int count);
    int firstColumn() const { return first_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);

    int first_ = 0;
    int count_ = 0;
};

}  // namespace pmqt
