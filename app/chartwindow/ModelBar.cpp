/*
 * Builds the row of the model choice and the axes switch, and answers whether linearised axes
 * apply now.
 */
#include "app/chartwindow/ModelBar.h"

#include "app/shared/ModelBox.h"
#include "document/Document.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TModelBar::TModelBar(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent), Document(Data) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    auto* label = new QLabel(u"Mod&el:"_s, this);
    ModelBox = new TModelBox(Document, DialogSink, this);
    label->setBuddy(ModelBox);
    LinearAxesBox = new QCheckBox(u"Linearizovat &osy"_s, this);
    LinearAxesBox->setToolTip(
        u"Osy ln y, ln x…, v nichž leží body modelu kolem přímky; u přímky se nic nemění"_s);
    row->addWidget(label);
    row->addWidget(ModelBox);
    row->addSpacing(12);
    row->addWidget(LinearAxesBox);
    row->addStretch(1);
    // The signal carries no state; a receiver asks Linearised(), which also weighs the model.
    connect(LinearAxesBox, &QCheckBox::toggled, this, [this] { emit AxesSwitched(); });
}

// The tick is left alone while the model is the line, so it takes effect again once a curve is
// chosen.
bool TModelBar::Linearised() const {
    return Document.Model() != TModel::Line && LinearAxesBox->isChecked();
}
