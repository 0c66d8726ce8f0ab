#pragma once
// "Tabulka položek": the item list as a grid beside the main window. The grid is a view over the
// document's list itself, so 10 000 items cost no more widgets than ten. Every change made here is
// one of the document's operations, one undo step each, and the grid follows the document: its
// rows after every change, ŷ and the residual while the fit is that of the list, its current row
// with the current item.

#include "stats/Influence.h"
#include "stats/Statistics.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IDialogs;
class TFontZoom;
class TDocument;

class TItemTableModel final : public QAbstractTableModel {
public:
    enum TColumn {
        NumberColumn,
        XColumn,
        YColumn,
        FittedColumn,
        ResidualColumn,
        LeverageColumn,
        StandardisedColumn,
        CookColumn
    };

    TItemTableModel(TDocument& Data, IDialogs& DialogSink, QObject* Parent = nullptr);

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

    // A new row below the items, the table's own until both its values are typed: then they are
    // added as one item, as "Přidat položku" adds it, so that the line and R² change only once,
    // and for a whole item. Its row is the last, the items' count.
    void AddPending();
    void DropPending();
    bool HasPending() const { return Pending; }

private:
    bool SetPending(bool IsX, const QString& Text);

    TDocument& Document;
    IDialogs& Dialogs;
    std::int32_t Rows = 0; // the items shown, the new row not counted
    int Columns = 3;
    bool Pending = false;
    std::optional<double> PendingX, PendingY;
    // ŷ and the residuals of the fit of the list as it is now, shared with every window.
    std::shared_ptr<const TStatistics> Stats;
    // How much each item pulls that line, computed once a refresh.
    std::shared_ptr<const TInfluence> Influence;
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
    Q_OBJECT

public:
    TItemTableWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    TItemTableModel* Model() const { return ItemModel; }
    TItemTableView* View() const { return Table; }
    TFontZoom& FontZoom() const { return *Zoom; }

    // The size the window opens at, at which its font is the main window's.
    static constexpr QSize DesignSize{600, 420};

    // Delete: the selected rows (asked first when more than one), the new row among them; Insert: a
    // new row, whose X cell takes the typing; Ctrl+V: a block of cells from the clipboard.
    void RemoveSelected();
    void AddRow();
    void PasteBlock(const QString& Text);

private:
    // The grid shows the list anew, after a change of the items, the fit or the current item.
    void Follow();
    void MakeCurrent(const QModelIndex& Index);
    bool Key(QKeyEvent* Event);
    void FitToFont(double Factor);

    TDocument& Document;
    IDialogs& Dialogs;
    TItemTableModel* ItemModel;
    TItemTableView* Table;
    TFontZoom* Zoom = nullptr;
    // The window is moving the selection itself; the main window already shows that item.
    bool Following = false;
};
