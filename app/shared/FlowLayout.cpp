/*
 * Places items from left to right and starts a new row when the next one would pass the right
 * edge, so the height depends on the width. Arrange serves both measuring (heightForWidth) and
 * placing (setGeometry), which keeps their row breaks the same. The layout owns its items until
 * takeAt hands them over.
 */
#include "app/shared/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

TFlowLayout::TFlowLayout(QWidget* Parent) : QLayout(Parent) {}

TFlowLayout::~TFlowLayout() {
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* Item) {
    Items.append(Item);
}

int TFlowLayout::count() const {
    return static_cast<int>(Items.size());
}

QLayoutItem* TFlowLayout::itemAt(int Index) const {
    return Index >= 0 && Index < Items.size() ? Items.at(Index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
    return Index >= 0 && Index < Items.size() ? Items.takeAt(Index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const {
    return {};
}

bool TFlowLayout::hasHeightForWidth() const {
    return true;
}

int TFlowLayout::heightForWidth(int Width) const {
    return Arrange(QRect(0, 0, Width, 0), false);
}

QSize TFlowLayout::minimumSize() const {
    QSize size;
    // The largest single item, not a sum, since each can have a row of its own.
    for (const QLayoutItem* item : Items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// All in one row.
QSize TFlowLayout::sizeHint() const {
    int width = 0, height = 0;
    for (const QLayoutItem* item : Items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect& Rect) {
    QLayout::setGeometry(Rect);
    Arrange(Rect, true);
}

int TFlowLayout::Arrange(const QRect& Rect, bool Place) const {
    const QMargins m = contentsMargins();
    // Only the top, left and width are used below, so measuring can pass a height of 0.
    const QRect area = Rect.marginsRemoved(m);
    const int gap = std::max(0, spacing());
    std::vector<QLayoutItem*> row;
    int y = area.top(), used = 0, rowHeight = 0;
    // Each row's items centred on the row's middle, so that fields and buttons line up.
    auto finishRow = [&] {
        if (Place) {
            int x = area.left();
            for (QLayoutItem* item : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + gap;
            }
        }
        y += rowHeight + gap;
        row.clear();
        used = 0;
        rowHeight = 0;
    };
    for (QLayoutItem* item : Items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // With width 200 and gap 6, items of 90 and 90 take 186; a third of 60 would need 252 and
        // starts a new row. An item wider than the area still gets a row, as an empty row is never
        // finished here.
        if (!row.empty() && used + gap + hint.width() > area.width())
            finishRow();
        used += (row.empty() ? 0 : gap) + hint.width();
        rowHeight = std::max(rowHeight, hint.height());
        row.push_back(item);
    }
    if (!row.empty())
        finishRow();
    // Each finished row added a gap, so the last one is taken off: rows of 30 and 20 with gap 6
    // give 62 - 6 = 56.
    const int height = y > area.top() ? y - gap - area.top() : 0;
    return height + m.top() + m.bottom();
}
