#pragma once
// A layout that lays its widgets out in a row and starts a new row where the next one would not
// fit, as words wrap in a paragraph: a bar of commands stays whole and readable in a narrow window
// or at a large scale, where a tool bar would hide its last entries.

#include <QLayout>
#include <QList>

class TFlowLayout final : public QLayout {
public:
    explicit TFlowLayout(QWidget* Parent);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* Item) override;
    int count() const override;
    QLayoutItem* itemAt(int Index) const override;
    QLayoutItem* takeAt(int Index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int Width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& Rect) override;

private:
    // Lays the items out in Rect (only measures when Place is false); returns the height used.
    int Arrange(const QRect& Rect, bool Place) const;
    QList<QLayoutItem*> Items;
};
