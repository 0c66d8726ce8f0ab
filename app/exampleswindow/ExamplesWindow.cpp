/*
 * Lists the examples, shows the chosen one's story and opens its data in the document. The folder
 * is read once, in the constructor, and a row of List is an index into Examples, so the two must
 * keep the same order. Choosing a row only changes the text; the document is touched when an item
 * is activated or the button is pressed.
 */
#include "app/exampleswindow/ExamplesWindow.h"

#include "app/exampleswindow/AnscombeWindow.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "app/shared/ItemFiles.h"
#include "app/shared/SideWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TExamplesWindow::TExamplesWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink),
      Examples(ListExamples(ExamplesFolder())) {
    setWindowTitle(u"Příklady dat"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    List = new QListWidget(this);
    List->setAccessibleName(u"Příklady dat"_s);
    for (const TExample& e : Examples)
        List->addItem(e.Title);
    Story = new QPlainTextEdit(this);
    Story->setReadOnly(true);
    Story->setAccessibleName(u"Příběh dat"_s);
    OpenButton = new QPushButton(u"&Otevřít"_s, this);
    OpenButton->setDefault(true);
    QuartetButton = new QPushButton(u"&Anscombeho kvartet"_s, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(QuartetButton);
    buttons->addStretch(1);
    buttons->addWidget(OpenButton);
    auto* panes = new QHBoxLayout;
    panes->addWidget(List, 2);
    panes->addWidget(Story, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    // Connected before the first row is chosen below, since that choice is what fills in the first
    // story.
    connect(List, &QListWidget::currentRowChanged, this, [this] { ShowStory(); });
    connect(List, &QListWidget::itemActivated, this, [this] { Guarded(Dialogs, [this] { OpenChosen(); }); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { Guarded(Dialogs, [this] { OpenChosen(); }); });
    // The quartet's constructor throws when one of its files cannot be read, so this call runs
    // inside Guarded too.
    connect(QuartetButton, &QPushButton::clicked, this,
            [this] { Guarded(Dialogs, [this] { ShowQuartet(); }); });
    if (!Examples.empty())
        List->setCurrentRow(0);
    else
        Story->setPlainText(u"Ve složce „%1“ nejsou žádné příklady."_s.arg(ExamplesFolder()));
    // With no examples the story field carries the message and there is nothing to open.
    OpenButton->setEnabled(!Examples.empty());
}

void TExamplesWindow::ShowStory() {
    const int row = List->currentRow();
    // The row is -1 when none is current; the old text then stays.
    if (row >= 0 && static_cast<std::size_t>(row) < Examples.size())
        Story->setPlainText(Examples[static_cast<std::size_t>(row)].Story);
}

// Public, so it checks the row itself and does nothing without a valid one, whatever state the
// button is in.
void TExamplesWindow::OpenChosen() {
    const int row = List->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= Examples.size())
        return;
    OpenItemsFromFile(Document, Dialogs, LocalName(Examples[static_cast<std::size_t>(row)].DataFile), true);
}

void TExamplesWindow::ShowQuartet() {
    // The quartet's owner is this window's parent where there is one, so it does not hang on the
    // examples window.
    auto* owner = parentWidget() ? parentWidget() : this;
    ShowSideWindow<TAnscombeWindow>(*owner, Document, Dialogs);
}
