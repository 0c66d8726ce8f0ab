#pragma once
// "Tabulka položek": the item list as a grid beside the main window. The grid is a view over the
// list itself, so 10 000 items cost no more widgets than ten. Every change made here goes through
// the main window's commands as one undo step, and the grid follows the main window: its rows
// after every fit, its current row with "k z N".

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class TForm1;

class TItemTableModel final : public QAbstractTableModel {
public:
    enum TColumn { NumberColumn, XColumn, YColumn, FittedColumn, ResidualColumn };

    explicit TItemTableModel(TForm1& Owner, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // Writes the item as "Uložit položku" would with this text in its field; a text that is not a
    // number gets Save's message and changes nothing.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

    // The list may have changed: rows come and go at the end, every shown cell is read again.
    void Refresh();
    // The fit on screen is that of the list as it is now.
    void FitShown();

private:
    bool HasFit() const;

    TForm1& Form;
    std::int32_t Rows = 0;
    int Columns = 3;
    // The items the last fit was made of: ŷ and the residual are shown only while the list is
    // still that.
    std::vector<double> FittedX;
    std::vector<double> FittedY;
    bool Fitted = false;
};

class TItemTableView final : public QTableView {
public:
    using QTableView::QTableView;
    // Delete, Insert and Ctrl+V act on the items; they are handed over from keyPressEvent.
    std::function<bool(QKeyEvent*)> Keys;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

class TItemTableWindow final : public QWidget {
public:
    explicit TItemTableWindow(TForm1& Owner);

    TItemTableModel* Model() const { return ItemModel; }
    // A command changed the items, perhaps without a fit or a new current item.
    void ListChanged() { Follow(false); }
    TItemTableView* View() const { return Table; }

    // Delete: the selected rows (asked first when more than one); Insert: a new item as
    // "Přidat položku" adds it; Ctrl+V: a block of cells from the clipboard.
    void RemoveSelected();
    void AddRow();
    void PasteBlock(const QString& Text);

private:
    // The grid shows the list anew, after a fit or a change of the current item.
    void Follow(bool Fitted);
    void MakeCurrent(const QModelIndex& Index);
    bool Key(QKeyEvent* Event);

    TForm1& Form;
    TItemTableModel* ItemModel;
    TItemTableView* Table;
    // The window is moving the selection itself; the main window already shows that item.
    bool Following = false;
};
