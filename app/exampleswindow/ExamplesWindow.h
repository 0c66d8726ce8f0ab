#pragma once
// "Příklady dat": the data sets shipped with the program, each with its source and story. Opening
// one is an ordinary open through the document: one undo step, asked first when the list has
// items. "Anscombeho kvartet" shows the quartet's four sets side by side.

#include "app/exampleswindow/Examples.h"

#include <QWidget>

#include <vector>

class IDialogs;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TDocument;

class TExamplesWindow final : public QWidget {
    Q_OBJECT

public:
    TExamplesWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // The chosen example's items replace the list.
    void OpenChosen();
    void ShowQuartet();

    QListWidget* List;
    QPlainTextEdit* Story;
    QPushButton* OpenButton;
    QPushButton* QuartetButton;

private:
    void ShowStory();

    TDocument& Document;
    IDialogs& Dialogs;
    std::vector<TExample> Examples;
};
