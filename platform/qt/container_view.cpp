#include "platform/qt/container_view.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/win.h"
#include "platform/qt/column_range_model.h"
#include "platform/qt/container_model.h"

namespace pmqt {

namespace {

// Columns are sized from this many rows spread over the list, not from all.
constexpr int kSizingSample = 256;

void drawLine(QPainter& painter, const QPalette& palette, QPoint from, QPoint to)
{
    painter.save();
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(from, to);
    painter.restore();
}

// Cells: the selection as the container has it, and the column's separator.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (index.data(ContainerModel::SelectedRole).toBool())
            option->state |= QStyle::State_Selected;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(ContainerModel::SeparatorRole).toBool())
            drawLine(*painter, option.palette, option.rect.topRight(), option.rect.bottomRight());
    }
};

// Titles: a line under those with CFA_HORZSEPARATOR, and the column's
// separator. A click on a title (not a drag of its edge) is posted to the
// container as the model's column; Qt's own clickable sections would turn the
// sort mark over by themselves, so the click is found here.
class TitleHeader : public QHeaderView {
public:
    TitleHeader(HWND container, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), container_(container)
    {
    }

    void setFirstColumn(int first) { firstColumn_ = first; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        QHeaderView::paintSection(painter, rect, section);
        if (!model())
            return;
        if (model()->headerData(section, Qt::Horizontal, ContainerModel::TitleSeparatorRole).toBool())
            drawLine(*painter, palette(), rect.bottomLeft(), rect.bottomRight());
        if (model()->headerData(section, Qt::Horizontal, ContainerModel::SeparatorRole).toBool())
            drawLine(*painter, palette(), rect.topRight(), rect.bottomRight());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = -1;
        if (event->button() == Qt::LeftButton && cursor().shape() != Qt::SplitHCursor) {
            pressed_ = logicalIndexAt(event->position().toPoint());
            pressedWidth_ = pressed_ >= 0 ? sectionSize(pressed_) : 0;
        }
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QHeaderView::mouseReleaseEvent(event);
        const int section = logicalIndexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && pressed_ >= 0 && section == pressed_ &&
            sectionSize(section) == pressedWidth_)
            WinPostMsg(container_, PMM_CNRTITLECLICK, MPFROMLONG(static_cast<ULONG>(firstColumn_ + section)),
                       0);
        pressed_ = -1;
    }

private:
    HWND container_;
    int firstColumn_ = 0;  // the model's column of this header's section 0
    int pressed_ = -1;     // the section a left press began on; -1 none
    int pressedWidth_ = 0;
};

}  // namespace

ContainerPane::ContainerPane(HWND container, ContainerModel* model, QWidget* parent)
    : QTableView(parent), container_(container), columns_(new ColumnRangeModel(model, this))
{
    setHorizontalHeader(new TitleHeader(container, this));
    setModel(columns_);
    setItemDelegate(new CellDelegate(this));
    // The container selects; Qt's selection only follows it, for a screen
    // reader, and never draws (the delegate draws the container's).
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAutoScroll(false);  // the view keeps the selection in sight itself
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::TabFocus);  // keys go to the model's focus window
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);  // uniform rows: no per-row measuring
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // The back end hears every move over the rows, not only drags.
    viewport()->setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
}

bool ContainerPane::showColumns(int first, int count)
{
    static_cast<TitleHeader*>(horizontalHeader())->setFirstColumn(first);
    return columns_->setColumns(first, count);
}

void ContainerPane::showSortMark(int column)
{
    const int section = column - firstColumn();
    const bool here = column >= 0 && section >= 0 && section < model()->columnCount();
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(here);
    if (here &&
        (header->sortIndicatorSection() != section || header->sortIndicatorOrder() != Qt::AscendingOrder))
        header->setSortIndicator(section, Qt::AscendingOrder);
}

int ContainerPane::firstColumn() const
{
    return columns_->firstColumn();
}

// The current row is the one a reader speaks when the pane has the focus;
// only the pane that takes the focus has one, or a reader would hear two.
void ContainerPane::followSelection(int row, Cursor cursor)
{
    QItemSelectionModel* selection = selectionModel();
    if (row < 0 || row >= model()->rowCount() || model()->columnCount() == 0) {
        if (selection->hasSelection() || selection->currentIndex().isValid())
            selection->clear();
        return;
    }
    const QModelIndex at = model()->index(row, 0);
    const auto rows = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (cursor == Cursor::Shown) {
        if (selection->currentIndex() != at || !selection->isRowSelected(row))
            selection->setCurrentIndex(at, rows);
    } else if (!selection->isRowSelected(row)) {
        selection->select(at, rows);
    }
}

void ContainerPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0)
            WinPostMsg(container_, PMM_CNRSELECT, MPFROMLONG(static_cast<ULONG>(row)), 0);
    }
    event->accept();
}

void ContainerPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0)
            WinPostMsg(container_, PMM_CNROPEN, MPFROMLONG(static_cast<ULONG>(row)), 0);
    }
    event->accept();
}

// Qt's own handling would move its current index and select by dragging.
void ContainerPane::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ContainerPane::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ContainerPane::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

ContainerView::ContainerView(HWND container, QWidget* parent)
    : QWidget(parent), container_(container), model_(new ContainerModel(container, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);  // the panes lie where the container's record areas do
    layout->setSpacing(0);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    title_->hide();
    layout->addWidget(title_);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setHandleWidth(pm::kContainerSplitBarWidth);
    splitter_->setOpaqueResize(true);
    left_ = new ContainerPane(container, model_, splitter_);
    right_ = new ContainerPane(container, model_, splitter_);
    splitter_->addWidget(left_);
    splitter_->addWidget(right_);
    splitter_->setStretchFactor(0, 0);  // a wider view widens the right pane
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);
    splitter_->installEventFilter(this);
    // The model's focus on the container is Qt's on the left pane, which
    // holds the rows' names: there a reader finds the entry under the cursor.
    setFocusProxy(left_);

    // One vertical position for both panes; the right pane's bar shows it.
    connect(left_->verticalScrollBar(), &QScrollBar::valueChanged, right_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(right_->verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this](int position, int) { splitterMoved(position); });

    setAccessibleName(QStringLiteral("Details view"));
    left_->setAccessibleName(QStringLiteral("Details view"));
    right_->setAccessibleName(QStringLiteral("Details view, right pane"));
    applyRowHeight();
    sync();
}

void ContainerView::sync()
{
    ++applying_;
    const unsigned changed = model_->sync();
    applyLook();
    applySplit();
    // After the split: it decides which pane holds the marked column.
    left_->showSortMark(model_->look().sortedColumn);
    right_->showSortMark(model_->look().sortedColumn);
    // A selection that moves changes no widths; the cursor keys stay cheap.
    if (changed & (ContainerModel::Layout | ContainerModel::Content))
        sizeColumns();
    const int selected = model_->look().selectedRow;
    if (selected != lastSelectedRow_ && selected >= 0)
        keepRowInView(selected);
    left_->followSelection(selected, ContainerPane::Cursor::Shown);
    right_->followSelection(selected, ContainerPane::Cursor::None);
    lastSelectedRow_ = selected;
    --applying_;
}

void ContainerView::applyLook()
{
    const ContainerLook& look = model_->look();
    const bool titles = (look.windowAttr & CA_DETAILSVIEWTITLES) != 0;
    left_->horizontalHeader()->setVisible(titles);
    right_->horizontalHeader()->setVisible(titles);
    title_->setText(look.title);
    title_->setVisible((look.windowAttr & CA_CONTAINERTITLE) != 0);
    const QString name = look.title.isEmpty() ? QStringLiteral("Details view") : look.title;
    setAccessibleName(name);
    left_->setAccessibleName(name);  // where the focus is: named as the view
    right_->setAccessibleName(name + QStringLiteral(", right pane"));
}

// Columns up to the left pane's last one in the left pane, the rest in the
// right; the bar where the container has it, from this widget's own width.
void ContainerView::applySplit()
{
    ++applying_;
    const int last = model_->look().lastLeftColumn;
    const bool split = last >= 0;
    const int columns = model_->columnCount();
    const int top = left_->verticalScrollBar()->value();
    const bool leftMoved = left_->showColumns(0, split ? last + 1 : columns);
    const bool rightMoved = right_->showColumns(split ? last + 1 : columns, split ? columns - last - 1 : 0);
    // A pane given other columns is reset: it has lost its widths and its place in the list.
    if (leftMoved || rightMoved) {
        sizeColumns();
        left_->verticalScrollBar()->setValue(top);
    }
    right_->setVisible(split);
    left_->setVerticalScrollBarPolicy(split ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (split) {
        pm::PaneLayout layout{};
        {
            pm::WindowLockGuard lock(pm::windowLock());
            if (const auto* state = pm::controlState<pm::ContainerState>(container_))
                layout = pm::containerPaneLayout(*state, splitter_->width());
        }
        if (splitter_->sizes() != QList<int>{layout.leftCx, layout.rightCx})
            splitter_->setSizes({layout.leftCx, layout.rightCx});
    }
    --applying_;
}

void ContainerView::applyRowHeight()
{
    const int height = fontMetrics().height() + 2;
    for (ContainerPane* pane : {left_, right_}) {
        pane->verticalHeader()->setMinimumSectionSize(1);
        pane->verticalHeader()->setDefaultSectionSize(height);
    }
}

// No width given: as wide as the title or the widest text of a sample.
void ContainerView::sizeColumns()
{
    const QFontMetrics metrics(left_->font());
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, left_) + 1) + 4;
    for (ContainerPane* pane : {left_, right_}) {
        QHeaderView* header = pane->horizontalHeader();
        for (int c = 0; c < pane->model()->columnCount(); ++c) {
            int width = header->sectionSizeHint(c);
            for (const QString& text : model_->sampleColumn(pane->firstColumn() + c, kSizingSample))
                width = std::max(width, metrics.horizontalAdvance(text) + margin);
            if (header->sectionSize(c) != width)
                header->resizeSection(c, width);
        }
    }
}

// Rows scroll one item at a time, so the bar's value is the top row.
void ContainerView::keepRowInView(int row)
{
    ContainerPane* shown = right_->isVisibleTo(this) ? right_ : left_;
    QScrollBar* bar = shown->verticalScrollBar();
    const int rowHeight = std::max(shown->verticalHeader()->defaultSectionSize(), 1);
    const int visible = std::max(shown->viewport()->height() / rowHeight, 1);
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visible)
        bar->setValue(row - visible + 1);
}

void ContainerView::splitterMoved(int position)
{
    if (applying_ == 0)
        WinPostMsg(container_, PMM_CNRSPLITBAR, MPFROMLONG(static_cast<ULONG>(position)), 0);
}

// The bar keeps its distance from the left edge when the splitter is sized.
bool ContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == splitter_ && event->type() == QEvent::Resize)
        applySplit();
    return QWidget::eventFilter(watched, event);
}

void ContainerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        sizeColumns();
    }
}

QWidget* createContainerView(HWND container, QWidget* parent)
{
    return new ContainerView(container, parent);
}

void syncContainerView(QWidget& view)
{
    if (auto* container = dynamic_cast<ContainerView*>(&view))
        container->sync();
}

}  // namespace pmqt
