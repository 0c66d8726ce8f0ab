#include "app/shared/Dialogs.h"

#include "app/shared/DataPaths.h"
#include "app/shared/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <array>
#include <cstddef>

namespace {

// A question whose first button is the default, the second gives something up, and the third
// (also Escape and closing the box) leaves everything as it was: the index of the one chosen.
std::size_t AskThreeWays(const QString& Text, const std::array<QString, 3>& Captions) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), Text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = box.addButton(Captions[0], QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(Captions[1], QMessageBox::DestructiveRole);
    QPushButton* third = box.addButton(Captions[2], QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(third);
    box.exec();
    if (box.clickedButton() == first)
        return 0;
    return box.clickedButton() == second ? 1 : 2;
}

void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox box(Icon, QCoreApplication::applicationName(), Text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The text carries paths and file contents; read as rich text, a folder named with markup
    // would show another path or load a picture it names.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The user's documents, or the home folder where there is no such folder: never the program's
// working directory, which holds its texts.
QString StartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The folder of the file last opened or saved, in this run or an earlier one; else the folder the
// last dialog of this run ended in; else the user's documents.
QString DialogFolder(const QString& LastDialogFolder) {
    QString recent = RecentFolder();
    if (!recent.isEmpty())
        return recent;
    return LastDialogFolder.isEmpty() ? StartFolder() : LastDialogFolder;
}

// Qt's own dialog, labelled in Czech, the same on every desktop.
QString RunFileDialog(QFileDialog::AcceptMode Mode, const QString& Caption, const QString& Folder,
                      const QString& Name, const QString& Filter, const QString& Suffix) {
    QFileDialog dialog(QApplication::activeWindow(), Caption, Folder, Filter);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(Mode);
    dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Suffix);
    // Qt's Czech labels where it has them; the program's own where it has not.
    const bool open = Mode == QFileDialog::AcceptOpen;
    const struct {
        QFileDialog::DialogLabel Label;
        const char* QtSource;
        QString Own;
    } labels[] = {{QFileDialog::LookIn, "Look in:", QStringLiteral("Složka:")},
                  {QFileDialog::FileName, "File &name:", QStringLiteral("Název souboru:")},
                  {QFileDialog::FileType, "Files of type:", QStringLiteral("Typ souboru:")},
                  {QFileDialog::Accept, open ? "&Open" : "&Save",
                   open ? QStringLiteral("Otevřít") : QStringLiteral("Uložit")}};
    for (const auto& l : labels)
        if (!QtTranslates("QFileDialog", l.QtSource))
            dialog.setLabelText(l.Label, l.Own);
    if (!QtTranslates("QPlatformTheme", "Cancel"))
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Zrušit"));
    if (!Name.isEmpty())
        dialog.selectFile(Name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

void TMessageBoxDialogs::ShowMessage(const QString& Text) {
    ShowBox(QMessageBox::NoIcon, Text);
}

void TMessageBoxDialogs::ShowError(const QString& Text) {
    ShowBox(QMessageBox::Critical, Text);
}

bool TMessageBoxDialogs::AskYesNo(const QString& Text) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), Text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

TSaveAnswer TMessageBoxDialogs::AskSaveChanges(const QString& Text) {
    static constexpr TSaveAnswer answers[] = {TSaveAnswer::Save, TSaveAnswer::Discard, TSaveAnswer::Cancel};
    return answers[AskThreeWays(
        Text, {QStringLiteral("Uložit"), QStringLiteral("Neukládat"), QStringLiteral("Zrušit")})];
}

TRecoveryAnswer TMessageBoxDialogs::AskRecovery(const QString& Text) {
    static constexpr TRecoveryAnswer answers[] = {TRecoveryAnswer::Restore, TRecoveryAnswer::Discard,
                                                  TRecoveryAnswer::Later};
    return answers[AskThreeWays(
        Text, {QStringLiteral("Obnovit"), QStringLiteral("Zahodit"), QStringLiteral("Později")})];
}

QString TMessageBoxDialogs::OpenFileName(const QString& Caption, const QString& Filter) {
    Folder = DialogFolder(Folder);
    QString name = RunFileDialog(QFileDialog::AcceptOpen, Caption, Folder, {}, Filter, {});
    if (!name.isEmpty())
        Folder = QFileInfo(name).absolutePath();
    return name;
}

QString TMessageBoxDialogs::SaveFileName(const QString& Caption, const QString& DefaultName,
                                         const QString& Filter, const QString& Suffix) {
    Folder = DialogFolder(Folder);
    QString name = DefaultName;
    for (;;) {
        name = RunFileDialog(QFileDialog::AcceptSave, Caption, Folder, name, Filter, Suffix);
        if (name.isEmpty())
            return {};
        Folder = QFileInfo(name).absolutePath();
        if (!QFileInfo::exists(name) ||
            AskYesNo(QStringLiteral("Soubor „%1“ už existuje. Nahradit ho?").arg(QFileInfo(name).fileName())))
            return name;
        name = QFileInfo(name).fileName();
    }
}

QString ErrorBoxText(const QString& Message) {
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}
