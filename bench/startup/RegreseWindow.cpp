// The program's own start-up, as in main(), ending at the first painted frame.
#include "app/Dialogs.h"
#include "app/Unit1.h"
#include "bench/startup/FirstPaint.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("regrese"));
    TMessageBoxDialogs dialogs;
    TForm1 form(dialogs);
    new TFirstPaint(&form);
    form.show();
    return QApplication::exec();
}
