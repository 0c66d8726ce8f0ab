/*
 * Orders the start: font work first, then name, translations and pictures, then the window itself.
 */
#include "app/Startup.h"

#include "app/Dialogs.h"
#include "app/Pictures.h"
#include "app/QtTranslations.h"
#include "app/Unit1.h"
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
    // The zero timer fires from the event loop, after show() has returned; destroying Form cancels
    // it.
    QTimer::singleShot(0, &Form, [&Form, &Dialogs] {
        Guarded(Dialogs, [&Form] { Form.OfferRecovery(TForm1::RecoveryPath()); });
    });
}
