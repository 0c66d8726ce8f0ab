/*
 * Builds the wrapping row of tool buttons and fields above the chart and turns their use into
 * signals. The layer switches share one signal, LayersSwitched, after which Layers reads all their
 * states at once. The own line's fields report OwnLineTyped, and SlopeText and InterceptText give
 * the text as typed, not parsed. ShowOwnLine writes the other way, from the window into the
 * fields. The picture commands only ask, with the chosen format or sheet as the signal's argument.
 */
#include "app/chartwindow/ChartBar.h"

#include "app/shared/FlowLayout.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

// The order of the three calls is the order on the bar. AddPictureCommands must also follow
// AddOwnLineFields, because it takes the height of its dividing line from OwnSlopeEdit.
TChartBar::TChartBar(QWidget* Parent) : QWidget(Parent) {
    auto* flow = new TFlowLayout(this);
    flow->setContentsMargins(4, 2, 4, 2);
    flow->setSpacing(2);
    AddLayerSwitches(*flow);
    AddOwnLineFields(*flow);
    AddPictureCommands(*flow);
}

// Caption marks its Alt key with "&"; the button shows it underlined, the action's text is without.
QToolButton* TChartBar::AddButton(TFlowLayout& Flow, const QString& Caption) {
    auto* tool = new QToolButton(this);
    auto* action = new QAction(QString(Caption).remove(u'&'), this);
    // A tool button takes its caption from the default action's icon text. Left unset, Qt derives
    // that from the text, where the "&" is already gone, and the Alt key would be lost.
    action->setIconText(Caption);
    tool->setDefaultAction(action);
    tool->setAutoRaise(true);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Flow.addWidget(tool);
    return tool;
}

void TChartBar::AddLayerSwitches(TFlowLayout& Flow) {
    // Each row pairs the address of a member with its caption, so that the loop can fill the
    // member in. A new layer needs a row here and a line in Layers.
    const std::pair<QAction**, QString> layers[] = {
        {&ResidualsAction, u"&Rezidua"_s},
        {&SquaresAction, u"Č&tverce reziduí"_s},
        {&ConfidenceAction, u"Pás &spolehlivosti"_s},
        {&PredictionAction, u"&Predikční pás"_s},
        {&OwnLineAction, u"&Vlastní přímka"_s},
        {&HideBestAction, u"Skrýt &nejlepší přímku"_s},
        {&RepeatsAction, u"Opakovaná &měření"_s},
        {&ParabolaAction, u"Parabola čtver&ců"_s},
        {&InfluenceAction, u"Vlivn&é body"_s},
    };
    for (const auto& [action, caption] : layers) {
        *action = AddButton(Flow, caption)->defaultAction();
        (*action)->setCheckable(true);
        // toggled also fires when code calls setChecked with a new state, so LayersSwitched does
        // not always mean a click.
        connect(*action, &QAction::toggled, this, &TChartBar::LayersSwitched);
    }
}

void TChartBar::AddOwnLineFields(TFlowLayout& Flow) {
    OwnSlopeEdit = new QLineEdit(this);
    OwnInterceptEdit = new QLineEdit(this);
    // The labels and fields sit in one widget, which the flow layout moves as a whole, so a label
    // is not parted from its field when the row wraps.
    auto* ownFields = new QWidget(this);
    ownFields->setObjectName(u"OwnLineFields"_s);
    auto* row = new QHBoxLayout(ownFields);
    row->setContentsMargins(6, 0, 6, 0);
    for (const auto& [caption, edit] : {std::pair{u"&a ="_s, OwnSlopeEdit}, {u"&b ="_s, OwnInterceptEdit}}) {
        auto* label = new QLabel(caption, ownFields);
        // The buddy makes the label's Alt key put the cursor in its field.
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
    }
    OwnSlopeEdit->setAccessibleName(u"Směrnice a vlastní přímky"_s);
    OwnInterceptEdit->setAccessibleName(u"Úsek b vlastní přímky"_s);
    // editingFinished comes on Enter or when the field loses focus, not at each key, so a
    // half-typed number is not reported. setText does not send it.
    for (QLineEdit* edit : {OwnSlopeEdit, OwnInterceptEdit})
        connect(edit, &QLineEdit::editingFinished, this, &TChartBar::OwnLineTyped);
    // A first width for 15 digits; ShowOwnLine sets it again for the digits it is given.
    FitFieldWidths(15);
    Flow.addWidget(ownFields);
}

// The picture commands apart from the layers, after a line.
void TChartBar::AddPictureCommands(TFlowLayout& Flow) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    Flow.addWidget(line);
    QToolButton* save = AddButton(Flow, u"&Uložit obrázek…"_s);
    // InstantPopup opens the menu at a press, so the button has no command of its own; only the
    // formats in the menu emit PictureAsked.
    save->setPopupMode(QToolButton::InstantPopup);
    SavePictureAction = save->defaultAction();
    auto* formats = new QMenu(save);
    const std::pair<QString, TPictureKind> kinds[] = {{u"PNG ve velikosti okna…"_s, TPictureKind::Png1},
                                                      {u"PNG 2× větší…"_s, TPictureKind::Png2},
                                                      {u"PNG 4× větší…"_s, TPictureKind::Png4},
                                                      {u"SVG (vektorově)…"_s, TPictureKind::Svg},
                                                      {u"PDF (vektorově)…"_s, TPictureKind::Pdf}};
    for (const auto& [caption, kind] : kinds) {
        // The lambda keeps its own copy of the kind, since the local array is gone by the time a
        // format is chosen.
        const TPictureKind k = kind;
        connect(formats->addAction(caption), &QAction::triggered, this, [this, k] { emit PictureAsked(k); });
    }
    SavePictureAction->setMenu(formats);
    line->setFixedHeight(OwnSlopeEdit->sizeHint().height());
    CopyPictureAction = AddButton(Flow, u"&Kopírovat obrázek"_s)->defaultAction();
    connect(CopyPictureAction, &QAction::triggered, this, &TChartBar::CopyAsked);
    QToolButton* protocol = AddButton(Flow, u"Protokol (P&DF)…"_s);
    protocol->setPopupMode(QToolButton::InstantPopup);
    ProtocolAction = protocol->defaultAction();
    auto* sheets = new QMenu(protocol);
    connect(sheets->addAction(u"Pracovní &list…"_s), &QAction::triggered, this,
            [this] { emit ProtocolAsked(false); });
    connect(sheets->addAction(u"&Klíč k pracovnímu listu…"_s), &QAction::triggered, this,
            [this] { emit ProtocolAsked(true); });
    ProtocolAction->setMenu(sheets);
    WorksheetsAction = AddButton(Flow, u"Pracovní list&y…"_s)->defaultAction();
    connect(WorksheetsAction, &QAction::triggered, this, &TChartBar::WorksheetsAsked);
    ExamplesAction = AddButton(Flow, u"Přík&lady dat…"_s)->defaultAction();
    connect(ExamplesAction, &QAction::triggered, this, &TChartBar::ExamplesAsked);
}

// Read from the actions at each call, so there is no second copy of the states to keep in step.
TChartLayers TChartBar::Layers() const {
    TChartLayers layers;
    layers.Residuals = ResidualsAction->isChecked();
    layers.Squares = SquaresAction->isChecked();
    layers.ConfidenceBand = ConfidenceAction->isChecked();
    layers.PredictionBand = PredictionAction->isChecked();
    layers.OwnLine = OwnLineAction->isChecked();
    layers.HideBest = HideBestAction->isChecked();
    layers.Repeats = RepeatsAction->isChecked();
    layers.Parabola = ParabolaAction->isChecked();
    layers.Influence = InfluenceAction->isChecked();
    return layers;
}

// The longest text a field shows at Digits: a sign, the digits, the separator and an exponent
// ("-1,23456789012345E-100").
void TChartBar::FitFieldWidths(int Digits) {
    // For Digits = 15 this is "-8,", 14 eights and "E-308", 22 characters in all. With Digits at 1
    // or less, max still leaves one digit after the separator and keeps the count from going
    // negative.
    const QString longest = u"-8,"_s + QString(std::max(Digits - 1, 1), u'8') + u"E-308"_s;
    for (QLineEdit* edit : {OwnSlopeEdit, OwnInterceptEdit}) {
        const QMargins m = edit->textMargins();
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(longest) + m.left() + m.right() + 14);
    }
}

// Safe to call in answer to OwnLineTyped: setText does not emit editingFinished, so writing the
// fields does not start another round.
void TChartBar::ShowOwnLine(const QString& Slope, const QString& Intercept, bool Enabled,
                            bool InterceptEnabled, int Digits) {
    FitFieldWidths(Digits);
    OwnSlopeEdit->setText(Slope);
    OwnInterceptEdit->setText(Intercept);
    OwnSlopeEdit->setEnabled(Enabled);
    OwnInterceptEdit->setEnabled(InterceptEnabled);
}

QString TChartBar::SlopeText() const {
    return OwnSlopeEdit->text();
}

QString TChartBar::InterceptText() const {
    return OwnInterceptEdit->text();
}
