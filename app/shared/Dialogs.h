#pragma once
// The two boxes the window shows, behind one small interface so that tests can record them,
// and the guard that keeps every exception of a handler away from Qt.

#include <QString>

#include <exception>
#include <utility>

// The answers to the question whether unsaved items are saved before the window closes.
enum class TSaveAnswer { Save, Discard, Cancel };

// The answers to the offer of the items a run before left unsaved.
enum class TRecoveryAnswer { Restore, Discard, Later };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Plain box: no icon, one OK button.
    virtual void ShowMessage(const QString& Text) = 0;
    // Standard error box: error icon, one OK button.
    virtual void ShowError(const QString& Text) = 0;
    // A question with the buttons "Ano" and "Ne"; true for "Ano".
    virtual bool AskYesNo(const QString& Text) = 0;
    // A question with "Uložit" (the default), "Neukládat" and "Zrušit" (also Escape).
    virtual TSaveAnswer AskSaveChanges(const QString& Text) = 0;
    // A question with "Obnovit" (the default), "Zahodit" and "Později" (also Escape and closing
    // the box): only a plain "Zahodit" gives the items up.
    virtual TRecoveryAnswer AskRecovery(const QString& Text) = 0;
    // File dialogs; an empty name when the user cancelled. Filter as QFileDialog takes it.
    virtual QString OpenFileName(const QString& Caption, const QString& Filter) = 0;
    // DefaultName is offered in the name field; Suffix is added to a name typed without one.
    // Replacing an existing file is asked first.
    virtual QString SaveFileName(const QString& Caption, const QString& DefaultName, const QString& Filter,
                                 const QString& Suffix) = 0;
};

// The real boxes, captioned with the application's name; their text is always plain text.
class TMessageBoxDialogs final : public IDialogs {
public:
    void ShowMessage(const QString& Text) override;
    void ShowError(const QString& Text) override;
    bool AskYesNo(const QString& Text) override;
    TSaveAnswer AskSaveChanges(const QString& Text) override;
    TRecoveryAnswer AskRecovery(const QString& Text) override;
    QString OpenFileName(const QString& Caption, const QString& Filter) override;
    QString SaveFileName(const QString& Caption, const QString& DefaultName, const QString& Filter,
                         const QString& Suffix) override;

private:
    // The folder the last file dialog ended in, offered by the next one during this run until a
    // file has been opened or saved (RecentFolder).
    QString Folder;
};

// The error box's text: a full stop is added when the last character sorts after ".".
QString ErrorBoxText(const QString& Message);

// Runs one handler. Whatever it throws ends it there and is shown in the error box; what it did
// before stays done, and the event loop goes on.
template <typename Handler> void Guarded(IDialogs& Dialogs, Handler&& Run) noexcept {
    QString message;
    try {
        std::forward<Handler>(Run)();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Neznámá chyba");
    }
    try {
        Dialogs.ShowError(ErrorBoxText(message));
    } catch (...) {
        // Nothing more can be reported; Qt must still not see it.
    }
}
