/*
 * Runs the window's start in three steps, called in order: font work before the application object
 * exists, then the name, translations and pictures, then the window itself.
 */
#include "app/shared/Startup.h"

#include "app/mainwindow/Unit1.h"
#include "app/shared/Dialogs.h"
#include "app/shared/Pictures.h"
#include "app/shared/QtTranslations.h"
#include "fonts/WindowFonts.h"

#include <QApplication>
#include <QTimer>

void BeginWindowStart() {
    PrepareWindowFonts();
}

void PrepareApplication(QApplication& App) {
    QApplication::setApplicationName(QStringLiteral("regrese"));
    InstallQtTranslations(App);
    PrepareWindowPictures();
}

void ShowWindow(TForm1& Form, IDialogs& Dialogs) {
    Form.show();
    // A zero timer runs only from the event loop, so show() has returned before the recovery offer
    // can open a box; if Form is destroyed first, the call is dropped.
    QTimer::singleShot(0, &Form, [&Form, &Dialogs] {
        Guarded(Dialogs, [&Form] { Form.OfferRecoveries(TForm1::RecoveryFolder()); });
    });
}
