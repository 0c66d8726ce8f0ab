/*
 * Keeps a combo box and the document's model in step. A user's pick goes through Choose, which
 * tests it against the current items before it reaches the document and the settings; the
 * document's changes come back through Follow. The box's rows stand in the order of Models, so a
 * row number is also an index into that array.
 */
#include "app/shared/ModelBox.h"

#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "document/Document.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString ModelKey = u"Models/Model"_s;

int IndexOf(TModel Model) {
    for (int i = 0; i < static_cast<int>(std::size(Models)); ++i)
        if (Models[i] == Model)
            return i;
    // A model that is not in Models shows as the first row.
    return 0;
}

} // namespace

TModelBox::TModelBox(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QComboBox(Parent), Document(Data), Dialogs(DialogSink) {
    for (TModel m : Models)
        addItem(QString::fromStdU16String(ModelCaption(m)));
    setAccessibleName(u"Model"_s);
    setToolTip(u"Křivka proložená přímkou v osách, kde z ní přímka je (ln y, ln x)"_s);
    Follow();
    // Activated is the user's choice only; the document's own changes come through Follow.
    connect(this, &QComboBox::activated, this,
            [this](int Index) { Guarded(Dialogs, [this, Index] { Choose(Index); }); });
    connect(&Document, &TDocument::ModelChanged, this, [this] { Follow(); });
}

void TModelBox::Choose(int Index) {
    if (Index < 0 || Index >= static_cast<int>(std::size(Models)))
        return;
    const TModel model = Models[Index];
    if (const std::optional<TModelRefusal> refused = FirstRefused(Document.Items(), model)) {
        // The box already displays the refused pick, so it is set back before the message opens.
        Follow();
        Dialogs.ShowMessage(
            QString::fromStdU16String(RefusalText(model, *refused, Document.DecimalSeparator)));
        return;
    }
    Document.SetModel(model);
    ProgramSettings()->setValue(ModelKey, QString::fromUtf8(ModelName(model)));
}

void TModelBox::Follow() {
    setCurrentIndex(IndexOf(Document.Model()));
}

void RestoreModel(TDocument& Document) {
    const std::string name = ProgramSettings()->value(ModelKey).toString().toStdString();
    // A missing or unknown stored name leaves the document's model as it is.
    if (const std::optional<TModel> model = ModelNamed(name))
        Document.SetModel(*model);
}
