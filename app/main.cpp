// Program entry. The command line is read here, not by Qt: Qt gets only the program's name, so
// its own options cannot mirror or restyle the window. Exit code 0 once the window has closed.
#include "app/mainwindow/Unit1.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "app/shared/Endings.h"
#include "app/shared/ModelBox.h"
#include "app/shared/Startup.h"
#include "cli/ChartOutput.h"
#include "cli/CommandLine.h"
#include "cli/SheetOutput.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <dlfcn.h>
#endif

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
        std::_Exit(1);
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

// The window whose unsaved items go to the recovery file when the display is lost.
TForm1* KeptWindow = nullptr;

void KeepItemsOfWindow() {
    if (TForm1* form = std::exchange(KeptWindow, nullptr)) {
        try {
            form->KeepUnsavedItems();
        } catch (...) {
            // Nothing left to tell the user on.
        }
    }
}

// When the X server goes away, Qt says so and exits; Xlib, which Qt's X11 support also uses, may
// meet the broken connection first or meanwhile, on another thread, and print its own lines.
// Its handler ends the program quietly instead, with the same exit code, once the unsaved items
// are in the recovery file; Qt's own exit(1) keeps them through atexit. Xlib is only looked up
// where Qt has already loaded it; the program does not link it.
void QuietXlibExit() {
#ifndef _WIN32
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11)
        return;
    using THandler = int (*)(void*);
    using TSetHandler = THandler (*)(THandler);
    if (auto set = reinterpret_cast<TSetHandler>(::dlsym(x11, "XSetIOErrorHandler")))
        set([](void*) -> int {
            KeepItemsOfWindow();
            std::_Exit(1);
        });
    ::dlclose(x11);
#endif
}

// The arguments as UTF-8, the program's names on every system. Windows hands main() its
// arguments in the ANSI code page, which has no "ě" of "měření.csv" in a western one and no
// letter outside it in any: they are taken from the wide command line instead.
std::vector<std::string> Arguments(int Argc, char* Argv[]) {
#ifdef _WIN32
    (void)Argc;
    (void)Argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
        utf8.resize(utf8.size() - 1);
        arguments.push_back(std::move(utf8));
    }
    ::LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(Argv + 1, Argv + Argc);
#endif
}

#ifdef _WIN32
// The console shows the program's UTF-8 (the Czech of a message, a file's name) while it runs,
// and the code page it had afterwards.
class TConsoleUtf8 {
public:
    TConsoleUtf8() : Previous(::GetConsoleOutputCP()) {
        if (Previous != 0)
            ::SetConsoleOutputCP(CP_UTF8);
    }
    TConsoleUtf8(const TConsoleUtf8&) = delete;
    TConsoleUtf8& operator=(const TConsoleUtf8&) = delete;
    ~TConsoleUtf8() {
        if (Previous != 0)
            ::SetConsoleOutputCP(Previous);
    }

private:
    const UINT Previous;
};
#endif

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    const TConsoleUtf8 console;
    // Lines end in LF as on Linux: --fit gives the same bytes on both systems, for a script or a
    // comparison to read.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
    const TCommandLine line = ParseCommandLine(Arguments(argc, argv));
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
    case TCommandLine::TMode::Worksheets:
        return RunPaintingProgram(argv[0], RunWorksheets, line, std::cout, std::cerr);
    case TCommandLine::TMode::Variant:
        return RunVariant(line, std::cout, std::cerr);
    case TCommandLine::TMode::Window:
        break;
    }
#ifdef _WIN32
    // Qt's FreeType engine draws the window's face as on Linux: Windows' own engine loses the
    // headings' bold and cuts captions short. A platform the caller chose (the tests' offscreen)
    // stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#else
    // Qt would abort, leaving a core dump, for want of a display. Windows always has its desktop.
    if (!HasDisplay()) {
        std::cerr << NoDisplayMessage << '\n';
        return 1;
    }
#endif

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
    RememberShownDigits(document);
    RestoreModel(document);
    TForm1 form(document, dialogs);
    KeptWindow = &form;
    std::atexit(KeepItemsOfWindow);
    struct TForget {
        ~TForget() { KeptWindow = nullptr; }
    } forget;
    EndOnSignals(form, [&form] {
        try {
            form.KeepUnsavedItems();
        } catch (...) {
            // The program ends as it was asked to; a write that failed cannot be asked about.
        }
    });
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
