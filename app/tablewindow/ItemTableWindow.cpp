#include "app/tablewindow/ItemTableWindow.h"

#include "app/shared/CzechCount.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "app/shared/ItemMessages.h"
#include "app/shared/SideWindow.h"
#include "chart/Shown.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "stats/StatisticsTable.h"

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

// "3 vybrané položky", "5 vybraných položek"
QString SelectedCount(std::size_t N) {
    return GroupedCount(N) +
           CzechForm(N, u" vybranou položku"_s, u" vybrané položky"_s, u" vybraných položek"_s);
}

} // namespace

TItemTableModel::TItemTableModel(TDocument& Data, IDialogs& DialogSink, QObject* Parent)
    : QAbstractTableModel(Parent), Document(Data), Dialogs(DialogSink), Rows(Data.Items().Count) {}

int TItemTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Rows;
}

int TItemTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Columns;
}

QVariant TItemTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    static const QString captions[] = {u"Číslo"_s,
                                       u"X"_s,
                                       u"Y"_s,
                                       u"ŷ"_s,
                                       u"Odchylka"_s,
                                       u"Páka"_s,
                                       u"Stand. reziduum"_s,
                                       u"Cookova vzdálenost"_s};
    return Section >= 0 && Section < 8 ? captions[Section] : QVariant();
}

Qt::ItemFlags TItemTableModel::flags(const QModelIndex& Index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(Index);
    return Index.column() == XColumn || Index.column() == YColumn ? flags | Qt::ItemIsEditable : flags;
}

QVariant TItemTableModel::data(const QModelIndex& Index, int Role) const {
    const TItemList& items = Document.Items();
    const std::int32_t i = Index.row() + 1;
    if (!Index.isValid() || i > items.Count)
        return {};
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return {};
    const char16_t sep = Document.DecimalSeparator;
    const auto k = static_cast<std::size_t>(i - 1);
    switch (Index.column()) {
    case NumberColumn:
        return QString::number(i);
    case XColumn:
        return Shown(items.X[i], sep);
    case YColumn:
        return Shown(items.Y[i], sep);
    // As the statistics write them: a value beyond the normal doubles in words.
    case FittedColumn:
        return Stats ? QString::fromStdU16String(FormatStatistic(Stats->Fitted[k], sep, MaxStatisticsDigits))
                     : QVariant();
    case ResidualColumn:
        return Stats
                   ? QString::fromStdU16String(FormatStatistic(Stats->Residuals[k], sep, MaxStatisticsDigits))
                   : QVariant();
    case LeverageColumn:
    case StandardisedColumn:
    case CookColumn: {
        if (!Influence)
            return {};
        const std::vector<double>* values[] = {&Influence->Leverage, &Influence->Standardised,
                                               &Influence->Cook};
        return QString::fromStdU16String(
            FormatStatistic((*values[Index.column() - LeverageColumn])[k], sep, MaxStatisticsDigits));
    }
    default:
        return {};
    }
}

bool TItemTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    const TItemList& items = Document.Items();
    const std::int32_t i = Index.row() + 1;
    const bool isX = Index.column() == XColumn;
    if (Role != Qt::EditRole || i > items.Count || (!isX && Index.column() != YColumn))
        return false;
    bool written = false;
    Guarded(Dialogs, [&] {
        const char16_t sep = Document.DecimalSeparator;
        const ParseOutcome r = ParseNumber(Value.toString().toStdU16String(), sep);
        if (r.Status == ParseStatus::Overflow)
            throw EFloatingPointError("Floating point overflow");
        if (r.Status == ParseStatus::Rejected) {
            Dialogs.ShowMessage(isX ? NotANumberX : NotANumberY);
            return;
        }
        // The other value is saved as its field would show it.
        const double x = isX ? r.Value : AsShown(items.X[i], sep);
        const double y = isX ? AsShown(items.Y[i], sep) : r.Value;
        Document.SaveItem(i, x, y, u"Upravit položku v tabulce"_s);
        written = true;
    });
    return written;
}

// Rows and columns are only added or taken at the end, never reset, so that an edit being
// written when the list changes keeps its cell. ŷ and the residuals are shown while the fit is
// that of the list as it is.
void TItemTableModel::Refresh() {
    Stats.reset();
    Influence.reset();
    if (Document.HasFit()) {
        try {
            Stats = Document.Statistics();
            Influence = std::make_shared<const TInfluence>(ComputeInfluence(Document.Items(), *Stats));
        } catch (const EFloatingPointError&) {
            // Items whose statistics overflow are shown without them.
        }
    }
    const std::int32_t n = Document.Items().Count;
    if (n > Rows) {
        beginInsertRows({}, Rows, n - 1);
        Rows = n;
        endInsertRows();
    } else if (n < Rows) {
        beginRemoveRows({}, n, Rows - 1);
        Rows = n;
        endRemoveRows();
    }
    const int columns = Stats ? 8 : 3;
    if (columns > Columns) {
        beginInsertColumns({}, Columns, columns - 1);
        Columns = columns;
        endInsertColumns();
    } else if (columns < Columns) {
        beginRemoveColumns({}, columns, Columns - 1);
        Columns = columns;
        endRemoveColumns();
    }
    if (Rows > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, Columns - 1));
}

void TItemTableView::keyPressEvent(QKeyEvent* Event) {
    if (Keys && Keys(Event))
        Event->accept();
    else
        QTableView::keyPressEvent(Event);
}

TItemTableWindow::TItemTableWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Tabulka položek"_s);
    if (Parent)
        setFont(Parent->font());
    ItemModel = new TItemTableModel(Document, Dialogs, this);
    Table = new TItemTableView(this);
    Table->setModel(ItemModel);
    Table->verticalHeader()->hide();
    // One height for every row, so that scrolling 10 000 rows measures none of them.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Table->horizontalHeader()->setDefaultSectionSize(125);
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
    QAction* undo = CreateUndoAction(*this, Document, Dialogs);
    QAction* redo = CreateRedoAction(*this, Document, Dialogs);
    addAction(undo);
    addAction(redo);
    connect(&Document, &TDocument::HistoryChanged, this,
            [this, undo, redo] { ShowHistory(*undo, *redo, Document); });
    ShowHistory(*undo, *redo, Document);

    for (auto change : {&TDocument::ItemsChanged, &TDocument::CurrentChanged, &TDocument::FitChanged})
        connect(&Document, change, this, [this] { Follow(); });
    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Index) { MakeCurrent(Index); });
    Follow();
}

// Rows going away move the grid's current cell by themselves; that is no choice of the user's.
void TItemTableWindow::Follow() {
    Following = true;
    ItemModel->Refresh();
    const int row = Document.Items().Current - 1;
    if (row >= 0 && Table->currentIndex().row() != row) {
        const int column = std::max(Table->currentIndex().column(), 0);
        Table->selectionModel()->setCurrentIndex(ItemModel->index(row, column),
                                                 QItemSelectionModel::ClearAndSelect);
        Table->scrollTo(Table->currentIndex());
    }
    Following = false;
}

// A row chosen here becomes the main window's current item, as the arrows would make it.
void TItemTableWindow::MakeCurrent(const QModelIndex& Index) {
    if (Following || !Index.isValid())
        return;
    const std::int32_t i = Index.row() + 1;
    Guarded(Dialogs, [this, i] { Document.SetCurrent(i); });
}

bool TItemTableWindow::Key(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::Paste)) {
        // Within the bound and the wait of every paste of the program.
        Guarded(Dialogs, [this] { PasteBlock(ClipboardPasteText()); });
        return true;
    }
    if (Event->modifiers() != Qt::NoModifier)
        return false;
    if (Event->key() == Qt::Key_Delete) {
        Guarded(Dialogs, [this] { RemoveSelected(); });
        return true;
    }
    if (Event->key() == Qt::Key_Insert) {
        Guarded(Dialogs, [this] { AddRow(); });
        return true;
    }
    return false;
}

void TItemTableWindow::AddRow() {
    if (!Document.AddItem())
        Dialogs.ShowMessage(FullListMessage);
}

void TItemTableWindow::RemoveSelected() {
    std::set<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && Table->currentIndex().isValid())
        rows.insert(Table->currentIndex().row());
    if (rows.empty() || *rows.rbegin() >= Document.Items().Count)
        return;
    // One row goes exactly as "Odebrat položku" takes the current item; more are asked first.
    if (rows.size() > 1 && !Dialogs.AskYesNo(u"Odebrat %1?"_s.arg(SelectedCount(rows.size()))))
        return;
    std::vector<std::int32_t> items;
    items.reserve(rows.size());
    for (const int row : rows)
        items.push_back(row + 1);
    Document.RemoveItems(std::move(items));
}

// Cells separated by tabs, rows by line ends, as spreadsheets copy them. The block lands with its
// top left corner in the current cell of the X or Y column, rows past the end becoming new items;
// elsewhere the text is pasted as the window pastes it, appended. Every cell is read before any
// is written: one that is not a number changes nothing.
void TItemTableWindow::PasteBlock(const QString& Text) {
    const QModelIndex at = Table->currentIndex();
    if (!at.isValid() ||
        (at.column() != TItemTableModel::XColumn && at.column() != TItemTableModel::YColumn)) {
        PasteClipboardItems(Document);
        return;
    }
    QStringList lines = Text.split(u'\n');
    if (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    const int first = at.row() + 1;
    const int column = at.column();
    std::vector<TDocument::TCell> cells;
    for (qsizetype r = 0; r < lines.size(); ++r) {
        QString line = lines[r];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList values = line.split(u'\t');
        const auto item = static_cast<std::int32_t>(first + r);
        if (item > MaxItems)
            throw std::runtime_error("Obsah schránky nelze vložit. Do seznamu se nevejde.");
        if (column + values.size() - 1 > TItemTableModel::YColumn)
            throw std::runtime_error(
                u"Obsah schránky nelze vložit. Řádek %1 má víc sloupců, než kolik jich zbývá do Y."_s
                    .arg(r + 1)
                    .toStdString());
        for (qsizetype c = 0; c < values.size(); ++c) {
            const ParseOutcome v =
                ParseNumber(values[c].trimmed().toStdU16String(), Document.DecimalSeparator);
            if (v.Status != ParseStatus::Accepted)
                throw std::runtime_error("Obsah schránky nelze vložit. Řádek " + std::to_string(r + 1) +
                                         ": " + QuotedValue(values[c].toStdU16String()) +
                                         " není reálné číslo.");
            cells.push_back({item, column + c == TItemTableModel::XColumn, v.Value});
        }
    }
    Document.StoreCells(cells);
}
