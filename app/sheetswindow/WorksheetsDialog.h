#pragma once
// "Pracovní listy": a different worksheet for every pupil of a class, with the teacher's key,
// written into a folder as `regrese --worksheets` writes them. It works on no data of the
// program's: each sheet's data come from its code.

#include <QDialog>

#include <functional>

class IDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TWorksheetsDialog final : public QDialog {
    Q_OBJECT

public:
    TWorksheetsDialog(IDialogs& DialogSink, QWidget* Parent);

    // Writes the sheets into the folder as set; what went wrong in the error box.
    void Write();

    QSpinBox* PupilsBox;
    QSpinBox* ItemsBox;
    QComboBox* KindBox; // whole x with y to one decimal, or two decimals
    QCheckBox* OriginBox;
    QLineEdit* SeedEdit;
    QPushButton* NewSeedButton;
    QSpinBox* DigitsBox;
    QLineEdit* FolderEdit;
    QPushButton* ChooseButton;
    QPushButton* WriteButton;
    QLabel* StatusLabel;
    QPlainTextEdit* CodesView;
    // The folder chooser, given the folder shown; an empty name when cancelled.
    std::function<QString(const QString&)> ChooseFolder;

private:
    IDialogs& Dialogs;
    void BuildForm();
};
