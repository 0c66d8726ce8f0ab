/*
 * Shows the global ItemList as a grid and turns edits, keys and pastes in it into changes of that
 * list. The model keeps no values for display: it reads ItemList and FitResult on request and
 * holds only the row and column counts the view has been told of, plus a copy of the items last
 * fitted. Changes to items run inside a TItemStep, and the form's signals then lead to Follow,
 * which brings the model's counts and the current row back in line with the list. The Following
 * flag keeps that answer from being taken for a choice of the user.
 */
#include "app/ItemTableWindow.h"

#include "app/CzechCount.h"
#include "app/ItemHistory.h"
#include "app/Unit1.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <set>

using namespace Qt::StringLiterals;

namespace {

QString Shown(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

const QString XMessage = u"POZOR, výraz X není reálné číslo, hodnota nebyla změněna!"_s;
const QString YMessage = u"POZOR, výraz Y není reálné číslo, hodnota nebyla změněna!"_s;

// Kept counts from 0 while Items counts from 1, hence Items + 1. Bits are compared, so 0 and −0
// differ and a NaN equals its own copy. The empty case is settled first because data() of an empty
// vector may be null, which memcmp must not be given. The caller makes sure that Items holds at
// least as many values as Kept.
bool SameValues(const std::vector<double>& Kept, const double* Items) {
    return Kept.empty() || std::memcmp(Kept.data(), Items + 1, Kept.size() * sizeof(double)) == 0;
}

// "3 vybrané položky", "5 vybraných položek"
QString SelectedCount(std::size_t N) {
    return GroupedCount(N) +
           CzechForm(N, u" vybranou položku"_s, u" vybrané položky"_s, u" vybraných položek"_s);
}

} // namespace

TItemTableModel::TItemTableModel(TForm1& Owner, QObject* Parent) : QAbstractTableModel(Parent), Form(Owner) {
    Rows = ItemList.Count;
}

int TItemTableModel::rowCount(const QModelIndex& Parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return Parent.isValid() ? 0 : Rows;
}

int TItemTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Columns;
}

QVariant TItemTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    // In the order of TColumn; the last two are asked for only while the fit columns are present.
    static const QString captions[] = {u"Číslo"_s, u"X"_s, u"Y"_s, u"ŷ"_s, u"Odchylka"_s};
    return Section >= 0 && Section < 5 ? captions[Section] : QVariant();
}

Qt::ItemFlags TItemTableModel::flags(const QModelIndex& Index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(Index);
    return Index.column() == XColumn || Index.column() == YColumn ? flags | Qt::ItemIsEditable : flags;
}

QVariant TItemTableModel::data(const QModelIndex& Index, int Role) const {
    const std::int32_t i = Index.row() + 1;
    // Until Refresh has run after a removal, the view may still ask for rows the list no longer
    // has; they read as empty.
    if (!Index.isValid() || i > ItemList.Count)
        return {};
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return {};
    const char16_t sep = Form.DecimalSeparator;
    // ŷ in the fit's extended arithmetic, rounded once where it is shown.
    const auto fitted = static_cast<double>(static_cast<long double>(FitResult.Slope) * ItemList.X[i] +
                                            static_cast<long double>(FitResult.Intercept));
    switch (Index.column()) {
    case NumberColumn:
        return QString::number(i);
    case XColumn:
        return Shown(ItemList.X[i], sep);
    case YColumn:
        return Shown(ItemList.Y[i], sep);
    case FittedColumn:
        return Shown(fitted, sep);
    case ResidualColumn:
        // Positive when the item lies above the line: with slope 1.5, intercept 0.5 and the item
        // (2, 4), ŷ is 3.5 and the residual 0.5. It is taken from ŷ already rounded to double.
        return Shown(static_cast<double>(static_cast<long double>(ItemList.Y[i]) - fitted), sep);
    default:
        return {};
    }
}

bool TItemTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    const std::int32_t i = Index.row() + 1;
    const bool isX = Index.column() == XColumn;
    if (Role != Qt::EditRole || i > ItemList.Count || (!isX && Index.column() != YColumn))
        return false;
    // Turns true only once SaveItemAt has returned, so a refused text is reported to the view as
    // not written.
    bool written = false;
    Guarded(Form.Dialogs, [&] {
        const QString text = Value.toString();
        const ParseOutcome r = ParseNumber(text.toStdU16String(), Form.DecimalSeparator);
        if (r.Status == ParseStatus::Overflow)
            throw EFloatingPointError("Floating point overflow");
        if (r.Status == ParseStatus::Rejected) {
            Form.Dialogs.ShowMessage(isX ? XMessage : YMessage);
            return;
        }
        // The other value goes through Save as its field would show it.
        const QString x = isX ? text : Shown(ItemList.X[i], Form.DecimalSeparator);
        const QString y = isX ? Shown(ItemList.Y[i], Form.DecimalSeparator) : text;
        // Opened only after the text has parsed, so a refused entry opens no undo step.
        const TItemStep step(Form, u"Upravit položku v tabulce"_s);
        Form.SaveItemAt(i, x, y);
        written = true;
    });
    return written;
}

// The sizes are compared first, which keeps SameValues within the items in use; FittedY is as long
// as FittedX because FitShown fills both together. As values decide and not a change flag, a list
// put back bit for bit gets its ŷ and residual columns again at the next Refresh.
bool TItemTableModel::HasFit() const {
    return Fitted && FittedX.size() == static_cast<std::size_t>(ItemList.Count) &&
           SameValues(FittedX, ItemList.X) && SameValues(FittedY, ItemList.Y);
}

// Call it only when FitResult belongs to the present list, since the copy made here is what HasFit
// later trusts. The copy must precede Refresh, which asks HasFit how many columns to show.
void TItemTableModel::FitShown() {
    Fitted = ItemList.Count > 0;
    FittedX.assign(ItemList.X + 1, ItemList.X + 1 + ItemList.Count);
    FittedY.assign(ItemList.Y + 1, ItemList.Y + 1 + ItemList.Count);
    Refresh();
}

// Rows and columns are only added or taken at the end, never reset, so that an edit being
// written when the list changes keeps its cell.
void TItemTableModel::Refresh() {
    const std::int32_t n = ItemList.Count;
    if (n > Rows) {
        // Qt wants the first and last new row, counted from 0, and the count changed between the
        // begin and end calls. Growing from 3 to 5 items announces rows 3 to 4.
        beginInsertRows({}, Rows, n - 1);
        Rows = n;
        endInsertRows();
    } else if (n < Rows) {
        beginRemoveRows({}, n, Rows - 1);
        Rows = n;
        endRemoveRows();
    }
    // Without a valid fit only the number, X and Y remain; a fit adds columns 3 and 4 behind them.
    const int columns = HasFit() ? 5 : 3;
    if (columns > Columns) {
        beginInsertColumns({}, Columns, columns - 1);
        Columns = columns;
        endInsertColumns();
    } else if (columns < Columns) {
        beginRemoveColumns({}, columns, Columns - 1);
        Columns = columns;
        endRemoveColumns();
    }
    // Values may change while the counts stay the same, so the whole grid is announced. With no
    // rows there is no valid index to name.
    if (Rows > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, Columns - 1));
}

// The handler goes first, so a key it takes never reaches the table, where the AnyKeyPressed
// trigger could start an edit with it.
void TItemTableView::keyPressEvent(QKeyEvent* Event) {
    if (Keys && Keys(Event))
        Event->accept();
    else
        QTableView::keyPressEvent(Event);
}

TItemTableWindow::TItemTableWindow(TForm1& Owner) : QWidget(&Owner, Qt::Window), Form(Owner) {
    setWindowTitle(u"Tabulka položek"_s);
    setFont(Form.font());
    ItemModel = new TItemTableModel(Form, this);
    Table = new TItemTableView(this);
    Table->setModel(ItemModel);
    Table->verticalHeader()->hide();
    // One height for every row, so that scrolling 10 000 rows measures none of them.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Table->horizontalHeader()->setDefaultSectionSize(125);
    // Must follow setModel, as a header without sections has no column to size.
    Table->setColumnWidth(TItemTableModel::NumberColumn, 60);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Table->Keys = [this](QKeyEvent* Event) { return Key(Event); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Table);
    resize(600, 420);
    // Undo and redo work here as in the main window.
    addAction(Form.UndoAction);
    addAction(Form.RedoAction);

    connect(&Form, &TForm1::ChartDrawn, this, [this] { Follow(true); });
    connect(Form.Edit1, &QLineEdit::textChanged, this, [this] { Follow(false); });
    // The selection model is the one setModel created; setting another model later would leave
    // this connection on the old one.
    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Index) { MakeCurrent(Index); });
    // Takes the list as it stands for the one last fitted, so a list with items opens with ŷ and
    // residuals shown.
    Follow(true);
}

// Rows going away move the grid's current cell by themselves; that is no choice of the user's.
void TItemTableWindow::Follow(bool Fitted) {
    // The selection signals arrive during the calls below, so the flag must be up before the model
    // changes and stay up until the row is set.
    Following = true;
    if (Fitted)
        ItemModel->FitShown();
    else
        ItemModel->Refresh();
    const int row = ItemList.Current - 1;
    // Nothing is selected when Current is 0. If the row is already right it is left alone, because
    // ClearAndSelect would drop a selection of several rows.
    if (row >= 0 && Table->currentIndex().row() != row) {
        // Keeps the user's column; with no current cell yet the column is −1 and becomes 0.
        const int column = std::max(Table->currentIndex().column(), 0);
        Table->selectionModel()->setCurrentIndex(ItemModel->index(row, column),
                                                 QItemSelectionModel::ClearAndSelect);
        Table->scrollTo(Table->currentIndex());
    }
    Following = false;
}

// A row chosen here becomes the main window's current item, as the arrows would make it.
void TItemTableWindow::MakeCurrent(const QModelIndex& Index) {
    const std::int32_t i = Index.row() + 1;
    // Besides the window's own moves, this stops rows the list has already lost from becoming the
    // current item.
    if (Following || !Index.isValid() || i == ItemList.Current || i > ItemList.Count)
        return;
    ItemList.Current = i;
    Guarded(Form.Dialogs, [this] { Form.ShowCurrentItem(); });
}

bool TItemTableWindow::Key(QKeyEvent* Event) {
    // Tested before the modifiers, since the paste shortcut itself carries one. Other
    // combinations, such as Shift+Delete, go on to the table.
    if (Event->matches(QKeySequence::Paste)) {
        Guarded(Form.Dialogs, [this] { PasteBlock(QGuiApplication::clipboard()->text()); });
        return true;
    }
    if (Event->modifiers() != Qt::NoModifier)
        return false;
    if (Event->key() == Qt::Key_Delete) {
        Guarded(Form.Dialogs, [this] { RemoveSelected(); });
        return true;
    }
    if (Event->key() == Qt::Key_Insert) {
        Guarded(Form.Dialogs, [this] { AddRow(); });
        return true;
    }
    return false;
}

void TItemTableWindow::AddRow() {
    const TItemStep step(Form, u"Přidat položku"_s);
    Form.Button1Click();
}

void TItemTableWindow::RemoveSelected() {
    std::set<int> rows;
    // Each selected cell comes as its own index, so a row may turn up several times; the set keeps
    // it once and in ascending order.
    for (const QModelIndex& index : Table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && Table->currentIndex().isValid())
        rows.insert(Table->currentIndex().row());
    // The last element is the highest row, so this one test covers them all.
    if (rows.empty() || *rows.rbegin() >= ItemList.Count)
        return;
    if (rows.size() == 1) {
        // One row goes exactly as "Odebrat položku" takes the current item.
        const TItemStep step(Form, u"Odebrat položku"_s);
        ItemList.Current = *rows.begin() + 1;
        Form.Button3Click();
        return;
    }
    // Asked before the step is opened, so a refusal leaves neither a change nor a step.
    if (!Form.Dialogs.AskYesNo(u"Odebrat %1?"_s.arg(SelectedCount(rows.size()))))
        return;
    const TItemStep step(Form, u"Odebrat řádky tabulky"_s);
    // From the last, so that each row still has its number when its turn comes.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // With rows 1 and 3 selected, item 4 goes first and then item 2. In the other order, item
        // 4 would already have become item 3.
        ItemList.Current = *row + 1;
        ItemList.RemoveCurrent();
    }
    Form.ShowCurrentItem();
    // The fit is renewed only while an item is left; an emptied list just has its chart redrawn.
    if (ItemList.Count >= 1)
        Form.RefreshFit();
    else
        Form.RedrawChart();
    Form.ShowFragment(u"OP.txt"_s);
}

// Cells separated by tabs, rows by line ends, as spreadsheets copy them. The block lands with its
// top left corner in the current cell of the X or Y column, rows past the end becoming new items;
// elsewhere the text is pasted as the window pastes it, appended. Every cell is read before any
// is written: one that is not a number changes nothing.
void TItemTableWindow::PasteBlock(const QString& Text) {
    const QModelIndex at = Table->currentIndex();
    if (!at.isValid() ||
        (at.column() != TItemTableModel::XColumn && at.column() != TItemTableModel::YColumn)) {
        Form.PasteItemsClick();
        return;
    }
    QStringList lines = Text.split(u'\n');
    // Copied rows often end with a line end, so "1\n2\n" splits into three lines, the last one
    // blank. Only that one is dropped. Empty text loses its single line here and ends at the check
    // for no cells.
    if (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    const int first = at.row() + 1;
    const int column = at.column();
    struct TCell {
        std::int32_t Item;
        int Column;
        double Value;
    };
    std::vector<TCell> cells;
    for (qsizetype r = 0; r < lines.size(); ++r) {
        QString line = lines[r];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList values = line.split(u'\t');
        const auto item = static_cast<std::int32_t>(first + r);
        // Checked row by row while reading, so a block that is too long is refused before any item
        // has been added.
        if (item > MaxItems)
            throw std::runtime_error("Obsah schránky nelze vložit. Do seznamu se nevejde.");
        // From the X column (1) two values fit, as 1 + 2 − 1 is 2, the Y column; a third gives 3
        // and is refused. From Y only one fits.
        if (column + values.size() - 1 > TItemTableModel::YColumn)
            throw std::runtime_error(
                u"Obsah schránky nelze vložit. Řádek %1 má víc sloupců, než kolik jich zbývá do Y."_s
                    .arg(r + 1)
                    .toStdString());
        for (qsizetype c = 0; c < values.size(); ++c) {
            const ParseOutcome v = ParseNumber(values[c].trimmed().toStdU16String(), Form.DecimalSeparator);
            // Overflow is refused here too, with the same message as text that is no number. The
            // row named counts from the top of the pasted block, not from the list.
            if (v.Status != ParseStatus::Accepted)
                throw std::runtime_error(
                    u"Obsah schránky nelze vložit. Řádek %1: „%2“ není reálné číslo."_s.arg(r + 1)
                        .arg(values[c])
                        .toStdString());
            cells.push_back({item, static_cast<int>(column + c), v.Value});
        }
    }
    if (cells.empty())
        return;
    const TItemStep step(Form, u"Vložit do tabulky"_s);
    for (const TCell& cell : cells) {
        // Pasting three rows at item 5 of 5 overwrites item 5, then adds items 6 and 7 as their
        // first cells come up.
        while (ItemList.Count < cell.Item)
            ItemList.AddItem();
        // StoreX and StoreY are given only a value, so the item must be made current first. The
        // last pasted row is thus the current item that ShowCurrentItem then shows.
        ItemList.Current = cell.Item;
        if (cell.Column == TItemTableModel::XColumn)
            ItemList.StoreX(cell.Value);
        else
            ItemList.StoreY(cell.Value);
    }
    Form.ShowCurrentItem();
    Form.RefreshFit();
}
