// Program entry. The command line is read here, not by Qt: Qt gets only the program's name, so
// its own options cannot mirror or restyle the window. Exit code 0 once the window has closed.
#include "Dialogs.h"
#include "Unit1.h"
#include "cli/CommandLine.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char* argv[]) {
    const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.Mode) {
    case TCommandLine::TMode::Help:
        std::cout << UsageText();
        return 0;
    case TCommandLine::TMode::Version:
        std::cout << VersionText();
        return 0;
    case TCommandLine::TMode::Usage:
        std::cerr << "regrese: " << line.Error << "\n\n" << UsageText();
        return 2;
    case TCommandLine::TMode::Fit:
        return RunFit(line.File, line.Origin, std::cout, std::cerr);
    case TCommandLine::TMode::Window:
        break;
    }
    // Qt would abort, leaving a core dump, for want of a display.
    if (!HasDisplay()) {
        std::cerr << NoDisplayMessage << '\n';
        return 1;
    }

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("regrese"));
    TMessageBoxDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    if (!line.File.empty()) {
        // Once the window is up, so that a bad file's box stands over it.
        const QString file = QString::fromLocal8Bit(line.File);
        QTimer::singleShot(0, &form, [&form, file] { form.OpenItemsFile(file, false); });
    }
    return QApplication::exec();
}
