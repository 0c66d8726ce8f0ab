#pragma once
// "Model:": the choice of the curve the side windows fit through a straight line, one box in each
// of them, all showing the document's model. A model the items cannot take is refused with its
// message and nothing changes; a chosen one is remembered for the next start.

#include <QComboBox>

class IDialogs;
class TDocument;

class TModelBox final : public QComboBox {
    Q_OBJECT

public:
    TModelBox(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

private:
    void Choose(int Index);
    void Follow();
    TDocument& Document;
    IDialogs& Dialogs;
};

// The model chosen at the last run, given to the document at start.
void RestoreModel(TDocument& Document);
