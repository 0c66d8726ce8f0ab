// Program entry: no arguments are read; the exit code is 0 once the window has closed.
#include "app/Dialogs.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("regrese"));
    TMessageBoxDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    return QApplication::exec();
}
