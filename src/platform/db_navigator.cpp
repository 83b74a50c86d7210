/*
 * A bar of four buttons moves the current row of one attached grid to the first, previous, next or
 * last row. Each button works out its target from the grid's current shown row and shown row count
 * and hands it back to the grid, so the bar holds no rows of its own. After setGrid, the grid's
 * row changes, its model's row and layout changes and the grid's destruction all rerun
 * updateButtons.
 */
#include "platform/list_grid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// A triangle pointing left or right, with a bar before it for the first and last buttons.
QIcon arrowIcon(bool right, bool bar)
{
    QPixmap pix(12, 12);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The tip is the triangle's point and the back sits 5 pixels behind it. For the last button
    // the tip is at 8 and the back at 3, which leaves x 9 to 11 for the bar; without a bar the tip
    // is at 9 and the back at 4.
    const double tip = right ? (bar ? 8 : 9) : (bar ? 4 : 3);
    const double back = right ? tip - 5 : tip + 5;
    const QPointF tri[3] = {QPointF(back, 1), QPointF(back, 11), QPointF(tip, 6)};
    p.drawPolygon(tri, 3);
    if (bar)
        p.drawRect(right ? QRectF(9, 1, 2, 10) : QRectF(1, 1, 2, 10));
    return QIcon(pix);
}

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto make = [&](const char *name, QIcon icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(icon);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        return b;
    };
    first_ = make("nbFirst", arrowIcon(false, true));
    prior_ = make("nbPrior", arrowIcon(false, false));
    next_ = make("nbNext", arrowIcon(true, false));
    last_ = make("nbLast", arrowIcon(true, true));
    // Nothing happens while no grid is attached. Otherwise target gets the current shown row and
    // the count: the last button on a grid of 10 rows asks for row 9.
    auto go = [this](int (*target)(int current, int count)) {
        if (grid_)
            grid_->setCurrentShownRow(target(grid_->currentShownRow(), grid_->shownRowCount()));
    };
    connect(first_, &QToolButton::clicked, this, [go] { go([](int, int) { return 0; }); });
    connect(prior_, &QToolButton::clicked, this, [go] { go([](int c, int) { return c - 1; }); });
    connect(next_, &QToolButton::clicked, this, [go] { go([](int c, int) { return c + 1; }); });
    connect(last_, &QToolButton::clicked, this, [go] { go([](int, int n) { return n - 1; }); });
    updateButtons();
}

void TDBNavigator::setGrid(TDBGridEh *grid)
{
    if (grid_) {
        // The old grid and its model are cut loose first, so their signals stop updating this bar.
        disconnect(grid_, nullptr, this, nullptr);
        disconnect(grid_->model(), nullptr, this, nullptr);
    }
    grid_ = grid;
    if (grid_) {
        connect(grid_, &TDBGridEh::currentShownRowChanged, this, &TDBNavigator::updateButtons);
        // The pointer is cleared when the grid goes, so updateButtons never reaches a destroyed
        // grid.
        connect(grid_, &QObject::destroyed, this, [this] { grid_ = nullptr; updateButtons(); });
        const QAbstractItemModel *rows = grid_->model();
        connect(rows, &QAbstractItemModel::rowsInserted, this, &TDBNavigator::updateButtons);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &TDBNavigator::updateButtons);
        connect(rows, &QAbstractItemModel::modelReset, this, &TDBNavigator::updateButtons);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::updateButtons()
{
    const int row = grid_ ? grid_->currentShownRow() : -1;
    const int count = grid_ ? grid_->shownRowCount() : 0;
    // With no grid the row is -1 and the count 0, which disables all four buttons. First and prior
    // are off on row 0; next and last are off on the last row, such as row 9 of 10.
    first_->setEnabled(row > 0);
    prior_->setEnabled(row > 0);
    next_->setEnabled(row >= 0 && row + 1 < count);
    last_->setEnabled(row >= 0 && row + 1 < count);
}
