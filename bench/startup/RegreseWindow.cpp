// The program's own start-up, as in main(), ending at the first painted frame.
#include "app/Dialogs.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "bench/startup/FirstPaint.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    BeginWindowStart();
    QApplication app(argc, argv);
    PrepareApplication(app);
    TMessageBoxDialogs dialogs;
    TForm1 form(dialogs);
    new TFirstPaint(&form);
    ShowWindow(form, dialogs);
    return QApplication::exec();
}
