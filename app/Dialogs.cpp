/*
 * Shows messages and errors in a modal box that blocks until closed, and prepares error text
 * separately.
 */
#include "app/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox box(Icon, QCoreApplication::applicationName(), Text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

void TMessageBoxDialogs::ShowMessage(const QString& Text) {
    ShowBox(QMessageBox::NoIcon, Text);
}

void TMessageBoxDialogs::ShowError(const QString& Text) {
    ShowBox(QMessageBox::Critical, Text);
}

QString ErrorBoxText(const QString& Message) {
    // Compares character codes: "Chyba" gains a full stop, while "Chyba!" stays, since '!' sorts
    // below '.'.
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}
