// Program entry. The command line is read here, not by Qt: Qt gets only the program's name, so
// its own options cannot mirror or restyle the window. Exit code 0 once the window has closed.
#include "app/mainwindow/Unit1.h"
#include "app/shared/Dialogs.h"
#include "app/shared/Startup.h"
#include "cli/ChartOutput.h"
#include "cli/CommandLine.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <unistd.h>

namespace {

// Qt's messages while it connects to the display. A display that is named but cannot be reached
// makes Qt abort after them; the program says so in its one line instead and exits.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
std::vector<THeldMessage> HeldMessages;

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtFatalMsg) {
        std::cerr << NoDisplayMessage << std::endl;
        ::_exit(1);
    }
    HeldMessages.push_back({Type, QByteArray(Context.category), Text});
}

void ReleaseMessages() {
    qInstallMessageHandler(nullptr);
    for (const THeldMessage& m : HeldMessages) {
        const QMessageLogger log(nullptr, 0, nullptr, m.Category.constData());
        const QByteArray text = m.Text.toLocal8Bit();
        if (m.Type == QtDebugMsg)
            log.debug("%s", text.constData());
        else if (m.Type == QtInfoMsg)
            log.info("%s", text.constData());
        else if (m.Type == QtWarningMsg)
            log.warning("%s", text.constData());
        else
            log.critical("%s", text.constData());
    }
    HeldMessages.clear();
}

// When the X server goes away, Qt says so and exits; Xlib, which Qt's X11 support also uses, may
// meet the broken connection first or meanwhile, on another thread, and print its own lines.
// Its handler ends the program quietly instead, with the same exit code. Xlib is only looked up
// where Qt has already loaded it; the program does not link it.
void QuietXlibExit() {
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11)
        return;
    using THandler = int (*)(void*);
    using TSetHandler = THandler (*)(THandler);
    if (auto set = reinterpret_cast<TSetHandler>(::dlsym(x11, "XSetIOErrorHandler")))
        set([](void*) -> int { ::_exit(1); });
    ::dlclose(x11);
}

} // namespace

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
        return RunFit(line, std::cout, std::cerr);
    case TCommandLine::TMode::Chart:
        return RunChartProgram(line, argv[0], std::cerr);
    case TCommandLine::TMode::Window:
        break;
    }
    // Qt would abort, leaving a core dump, for want of a display.
    if (!HasDisplay()) {
        std::cerr << NoDisplayMessage << '\n';
        return 1;
    }

    BeginWindowStart();
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    qInstallMessageHandler(HoldMessage);
    QApplication app(qtArgc, qtArgv);
    ReleaseMessages();
    QuietXlibExit();
    PrepareApplication(app);
    TMessageBoxDialogs dialogs;
    TDocument document;
    TForm1 form(document, dialogs);
    ShowWindow(form, dialogs);
    if (!line.File.empty()) {
        // Once the window is up, so that a bad file's box stands over it.
        // By its bytes: a name that is not UTF-8 would not survive a QString.
        QTimer::singleShot(0, &form, [&form, &dialogs, &line] {
            Guarded(dialogs, [&form, &line] { form.OpenLocalItemsFile(line.File, false); });
        });
    }
    return QApplication::exec();
}
