#include "app/tablewindow/ItemTableWindow.h"

#include "app/shared/CzechCount.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "app/shared/FontZoom.h"
#include "app/shared/ItemFiles.h"
#include "app/shared/ItemMessages.h"
#include "chart/Shown.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "stats/StatisticsTable.h"

#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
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
    return Parent.isValid() ? 0 : Rows + (Pending ? 1 : 0);
}

int TItemTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Columns;
}

QVariant TItemTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // A screen reader names each row by its item, as the hidden row header would.
    if (Orientation == Qt::Vertical && Role == Qt::AccessibleTextRole && Section >= 0 && Section < Rows)
        return u"Položka %1"_s.arg(Section + 1);
    if (Orientation == Qt::Horizontal && Role == Qt::ToolTipRole && Section == ResidualColumn)
        return u"Reziduum: svislá odchylka bodu od přímky, y − ŷ"_s;
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    static const QString captions[] = {u"Číslo"_s,
                                       u"X"_s,
                                       u"Y"_s,
                                       u"ŷ"_s,
                                       u"Reziduum"_s,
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
    if (!Index.isValid() || i > Rows + (Pending ? 1 : 0))
        return {};
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const char16_t sep = Document.DecimalSeparator;
    if (i > Rows) {
        if (Role == Qt::ToolTipRole)
            return u"Nová položka: do výpočtu se započítá, až budou zadány obě hodnoty, X i Y."_s;
        // Grey until it counts.
        if (Role == Qt::ForegroundRole)
            return QBrush(QColor(0x60, 0x60, 0x60));
        if (Role != Qt::DisplayRole && Role != Qt::EditRole)
            return {};
        const std::optional<double>& value = Index.column() == XColumn ? PendingX : PendingY;
        if (Index.column() == NumberColumn)
            return u"nová"_s;
        return Index.column() <= YColumn && value ? Shown(*value, sep) : QVariant();
    }
    if (i > items.Count || (Role != Qt::DisplayRole && Role != Qt::EditRole))
        return {};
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
    if (Role != Qt::EditRole || (!isX && Index.column() != YColumn))
        return false;
    if (Pending && i == Rows + 1)
        return SetPending(isX, Value.toString());
    if (i > items.Count)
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

void TItemTableModel::AddPending() {
    if (Pending)
        return;
    beginInsertRows({}, Rows, Rows);
    Pending = true;
    PendingX.reset();
    PendingY.reset();
    endInsertRows();
}

void TItemTableModel::DropPending() {
    if (!Pending)
        return;
    beginRemoveRows({}, Rows, Rows);
    Pending = false;
    endRemoveRows();
}

// A value is read as its field would read it; once both are there the row is the new item's: it
// stays where it is and shows the item from then on.
bool TItemTableModel::SetPending(bool IsX, const QString& Text) {
    // A cell left as it was opened, empty, is no value yet and no mistake.
    if (Text.trimmed().isEmpty())
        return false;
    bool written = false;
    Guarded(Dialogs, [&] {
        const ParseOutcome r = ParseNumber(Text.toStdU16String(), Document.DecimalSeparator);
        if (r.Status == ParseStatus::Overflow)
            throw EFloatingPointError("Floating point overflow");
        if (r.Status == ParseStatus::Rejected) {
            Dialogs.ShowMessage(IsX ? NotANumberX : NotANumberY);
            return;
        }
        (IsX ? PendingX : PendingY) = r.Value;
        written = true;
        const QModelIndex cell = index(Rows, IsX ? XColumn : YColumn);
        emit dataChanged(cell, cell);
        if (!PendingX || !PendingY)
            return;
        Pending = false;
        ++Rows;
        if (!Document.AddItem(*PendingX, *PendingY)) {
            --Rows;
            Pending = true;
            Dialogs.ShowMessage(FullListMessage);
        }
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
    ShowDocumentInTitle(*this, u"Tabulka položek"_s, Document);
    if (Parent)
        setFont(Parent->font());
    ItemModel = new TItemTableModel(Document, Dialogs, this);
    Table = new TItemTableView(this);
    Table->setModel(ItemModel);
    Table->verticalHeader()->hide();
    // One height for every row, so that scrolling 10 000 rows measures none of them.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Table->Keys = [this](QKeyEvent* Event) { return Key(Event); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Table);
    Table->setAccessibleName(u"Tabulka položek"_s);
    Table->setAccessibleDescription(
        u"Každý řádek jedna položka: číslo, X, Y, hodnota přímky ŷ a reziduum y − ŷ; "
        u"X a Y lze přepsat"_s);
    resize(DesignSize);
    Zoom = new TFontZoom(*this, DesignSize, u"ItemTableWindow/FontSteps"_s);
    connect(Zoom, &TFontZoom::Zoomed, this, [this](double Factor) { FitToFont(Factor); });
    FitToFont(Zoom->Factor());
    for (auto change : {&TDocument::ItemsChanged, &TDocument::CurrentChanged, &TDocument::FitChanged})
        connect(&Document, change, this, [this] { Follow(); });
    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Index) { MakeCurrent(Index); });
    Follow();
}

// Row height and column widths follow the font.
void TItemTableWindow::FitToFont(double Factor) {
    Table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    Table->horizontalHeader()->setDefaultSectionSize(static_cast<int>(std::lround(125 * Factor)));
    Table->setColumnWidth(TItemTableModel::NumberColumn, static_cast<int>(std::lround(60 * Factor)));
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

// The new row's X cell is current, so that typing goes there; nothing is added to the list until both values
// are there.
void TItemTableWindow::AddRow() {
    if (Document.Items().Count >= MaxItems) {
        Dialogs.ShowMessage(FullListMessage);
        return;
    }
    ItemModel->AddPending();
    const QModelIndex cell = ItemModel->index(Document.Items().Count, TItemTableModel::XColumn);
    // The new cell alone, whatever keys happen to be held: a selection left beside it would go
    // with it on a removal.
    Table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    Table->scrollTo(cell);
}

void TItemTableWindow::RemoveSelected() {
    std::set<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && Table->currentIndex().isValid())
        rows.insert(Table->currentIndex().row());
    // The new row, never an item, goes without a question.
    if (!rows.empty() && *rows.rbegin() >= Document.Items().Count) {
        ItemModel->DropPending();
        rows.erase(std::prev(rows.end()));
    }
    if (rows.empty())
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
    // A block pasted into the new row adds its items itself.
    if (at.row() >= Document.Items().Count)
        ItemModel->DropPending();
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
