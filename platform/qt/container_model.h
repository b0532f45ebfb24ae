// The rows and columns of a container in details view, as Qt's item views
// read them (the rows a filter left shown): on demand, from the container's own state under windowLock(),
// one visible cell at a time. Nothing is copied per row; the row and column
// counts Qt has been told of are kept here and change only in sync().
#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "platform/pm/types.h"

namespace pmqt {

// What the views draw of the container beyond its cells.
struct ContainerLook {
    ULONG windowAttr = 0;     // CV_* and CA_*
    QString title;            // the container title
    int lastLeftColumn = -1;  // the left pane's last column; -1: one pane
    int selectedRow = -1;     // the row with CRA_SELECTED among those shown; -1 none
    int sortedColumn = -1;    // the column whose title has CFA_SORTMARK; -1 none
};

class ContainerModel : public QAbstractTableModel {
public:
    // Extra roles of data() and headerData().
    enum Role {
        SelectedRole = Qt::UserRole + 1,  // bool: the record is selected
        SeparatorRole,                    // bool: a vertical line on the column's right
        TitleSeparatorRole,               // bool (header): a line under the title
    };

    explicit ContainerModel(HWND container, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What sync() found changed.
    enum Changed : unsigned {
        Nothing = 0,
        Layout = 1,     // rows or columns came, went or moved: the views were reset
        Content = 2,    // records were invalidated: every cell may read differently
        Selection = 4,  // another row is selected
    };

    // Reads the container again and tells the views what changed: a reset
    // for Layout, every cell for Content, the two rows for Selection.
    unsigned sync();
    const ContainerLook& look() const { return look_; }

    // The distinct texts of a column in up to `limit` rows spread over the
    // whole list, for sizing the column to its contents.
    std::vector<QString> sampleColumn(int column, int limit) const;

    HWND container() const { return container_; }

private:
    HWND container_;
    int rows_ = 0;  // as the views know them
    int columns_ = 0;
    ULONG layoutGeneration_ = ~0u;  // the container's generations last seen
    ULONG contentGeneration_ = ~0u;
    ContainerLook look_;
};

}  // namespace pmqt
