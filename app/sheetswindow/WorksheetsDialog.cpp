/*
 * Shows a form for a class's worksheets and writes them into a chosen folder. The constructor
 * builds the controls with usable defaults; the accept button runs Write under Guarded, which
 * reads the controls, prepares the folder, makes the sheets, writes them and last shows their
 * codes. Write reports bad input by throwing, so a failed attempt leaves the status and the codes
 * of the previous one on display.
 */
#include "app/sheetswindow/WorksheetsDialog.h"

#include "app/shared/Dialogs.h"
#include "model/NumberEntry.h"
#include "worksheets/ClassSheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The upper bound is exclusive, so the seed runs from 100000 to 999999 and never begins with a
// zero.
QString NewSeed() {
    // Six digits: short enough to note down beside the class's name.
    return QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
}

// A field with a button beside it, under a caption whose Alt key goes to the field.
void AddFieldRow(QFormLayout& Form, const QString& Caption, QWidget* Field, QPushButton* Button) {
    auto* row = new QHBoxLayout;
    row->addWidget(Field, 1);
    row->addWidget(Button);
    // The label is made by hand because the row holds a layout: the form would have no single
    // field to give the caption's Alt key to.
    auto* label = new QLabel(Caption, Field->parentWidget());
    label->setBuddy(Field);
    Form.addRow(label, row);
}

} // namespace

TWorksheetsDialog::TWorksheetsDialog(IDialogs& DialogSink, QWidget* Parent)
    : QDialog(Parent), Dialogs(DialogSink) {
    setWindowTitle(u"Pracovní listy"_s);
    // Kept in a replaceable function that is looked up at each click, so another chooser can stand
    // in for the system's dialog.
    ChooseFolder = [this](const QString& Shown) {
        return QFileDialog::getExistingDirectory(this, u"Složka pro pracovní listy"_s, Shown);
    };
    BuildForm();
}

void TWorksheetsDialog::BuildForm() {
    // The Alt letters P, N, S, O, V, E, K, Y, A, T and Z are taken, each once; a new caption needs
    // another, or the key would only move between the two controls.
    auto* form = new QFormLayout;
    PupilsBox = new QSpinBox(this);
    PupilsBox->setRange(1, MaxSheets);
    PupilsBox->setValue(30);
    form->addRow(u"&Počet žáků (listů):"_s, PupilsBox);
    ItemsBox = new QSpinBox(this);
    ItemsBox->setRange(MinSheetItems, MaxSheetItems);
    ItemsBox->setValue(8);
    form->addRow(u"Položek &na listu:"_s, ItemsBox);
    KindBox = new QComboBox(this);
    // Write takes index 1 for measured values and anything else for whole ones, so the order of
    // these two texts matters.
    KindBox->addItems({u"x celá od 1 do 10, y s jedním desetinným místem"_s,
                       u"naměřené hodnoty se dvěma desetinnými místy"_s});
    form->addRow(u"Čí&sla:"_s, KindBox);
    OriginBox = new QCheckBox(u"Přímka prochází p&očátkem (b = 0)"_s, this);
    form->addRow(QString(), OriginBox);
    SeedEdit = new QLineEdit(NewSeed(), this);
    // Nineteen digits fit an unsigned 64-bit number, whose largest value has twenty: even nineteen
    // nines are below 18446744073709551615. An empty field remains possible, and Write refuses it.
    SeedEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{1,19}"_s), SeedEdit));
    NewSeedButton = new QPushButton(u"No&vé"_s, this);
    connect(NewSeedButton, &QPushButton::clicked, this, [this] { SeedEdit->setText(NewSeed()); });
    AddFieldRow(*form, u"S&emínko (stejné dá stejné listy):"_s, SeedEdit, NewSeedButton);
    DigitsBox = new QSpinBox(this);
    DigitsBox->setRange(3, 15);
    DigitsBox->setValue(4);
    form->addRow(u"Platných číslic v &klíči:"_s, DigitsBox);
    // In the documents where there are any, else at home.
    QString home = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be a path that was never created.
    if (!QDir(home).exists())
        home = QDir::homePath();
    FolderEdit = new QLineEdit(QDir::toNativeSeparators(QDir(home).filePath(u"pracovni-listy"_s)), this);
    ChooseButton = new QPushButton(u"V&ybrat…"_s, this);
    connect(ChooseButton, &QPushButton::clicked, this, [this] {
        // An empty name means the chooser was cancelled, and the folder typed so far stays.
        const QString folder = ChooseFolder(FolderEdit->text());
        if (!folder.isEmpty())
            FolderEdit->setText(QDir::toNativeSeparators(folder));
    });
    AddFieldRow(*form, u"Složk&a:"_s, FolderEdit, ChooseButton);

    auto* buttons = new QDialogButtonBox(this);
    WriteButton = buttons->addButton(u"Vy&tvořit listy"_s, QDialogButtonBox::AcceptRole);
    WriteButton->setDefault(true);
    buttons->addButton(u"&Zavřít"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Guarded(Dialogs, [this] { Write(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    CodesView = new QPlainTextEdit(this);
    CodesView->setReadOnly(true);
    CodesView->setAccessibleName(u"Kódy listů"_s);
    CodesView->setPlaceholderText(u"Kódy listů se ukážou zde."_s);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
    column->addWidget(StatusLabel);
    column->addWidget(CodesView, 1);
}

// Checks come before any work: first the seed, then the folder, where PrepareFolder returns the
// reason for a failure or an empty string. Only then are the sheets made and written.
void TWorksheetsDialog::Write() {
    bool ok = false;
    const qulonglong seed = SeedEdit->text().toULongLong(&ok);
    if (!ok)
        throw std::runtime_error("Semínko musí být celé číslo");
    // The field shows the system's own separators; the file functions get forward slashes in the
    // file system's encoding.
    const std::string folder =
        QFile::encodeName(QDir::fromNativeSeparators(FolderEdit->text())).toStdString();
    if (folder.empty())
        throw std::runtime_error("Vyberte složku pro pracovní listy");
    if (const std::string why = PrepareFolder(folder); !why.empty())
        throw std::runtime_error(why);
    TSheetSettings settings;
    settings.Items = ItemsBox->value();
    settings.Kind = KindBox->currentIndex() == 1 ? TNumberKind::Measured : TNumberKind::Whole;
    settings.Origin = OriginBox->isChecked();
    const std::vector<TSheet> sheets = MakeClass(PupilsBox->value(), seed, settings);
    WriteClassSheets(folder, sheets, DigitsBox->value());
    QString codes;
    // Sheets are numbered from 1 in their file names but from 0 in the vector. Both texts go into
    // one arg call, so a percent sign in the first cannot be taken for the second's place.
    for (std::size_t i = 0; i < sheets.size(); ++i)
        codes += u"%1  %2\n"_s.arg(QString::fromStdString(SheetFileName(i + 1)),
                                   QString::fromStdString(sheets[i].Code));
    CodesView->setPlainText(codes);
    const std::size_t n = sheets.size();
    // The count and the folder are filled into separate strings before these are joined, so a
    // folder name containing %1 is shown as it is.
    StatusLabel->setText(
        CzechForm(n, u"Zapsán %1 list"_s, u"Zapsány %1 listy"_s, u"Zapsáno %1 listů"_s).arg(n) +
        u" a klíč (klic.pdf, klic.csv) do složky %1."_s.arg(FolderEdit->text()));
}
