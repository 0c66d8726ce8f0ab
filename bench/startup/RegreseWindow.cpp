// The program's own start-up, as in main(), ending at the first painted frame.
#include "app/mainwindow/Unit1.h"
#include "app/shared/Dialogs.h"
#include "app/shared/Startup.h"
#include "bench/startup/FirstPaint.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    BeginWindowStart();
    QApplication app(argc, argv);
    PrepareApplication(app);
    TMessageBoxDialogs dialogs;
    TDocument document;
    TForm1 form(document, dialogs);
    new TFirstPaint(&form);
    ShowWindow(form, dialogs);
    return QApplication::exec();
}
