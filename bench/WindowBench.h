#pragma once
// What the window benchmarks share: a dialog sink that counts the boxes (there should be none) and
// a main() that runs offscreen in the texts folder, as the program reads its texts from there.

#include <QApplication>
#include <QDir>
#include <QString>

#include <benchmark/benchmark.h>

#include "app/shared/Dialogs.h"

#include <cstdio>

class TCountingDialogs final : public IDialogs {
public:
    void ShowMessage(const QString&) override { ++Boxes; }
    void ShowError(const QString& Text) override {
        ++Boxes;
        std::fprintf(stderr, "error box: %s\n", qPrintable(Text));
    }
    bool AskYesNo(const QString&) override {
        ++Boxes;
        return true;
    }
    TSaveAnswer AskSaveChanges(const QString&) override {
        ++Boxes;
        return TSaveAnswer::Discard;
    }
    TRecoveryAnswer AskRecovery(const QString&) override {
        ++Boxes;
        return TRecoveryAnswer::Later;
    }
    QString OpenFileName(const QString&, const QString&) override { return FileName; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return FileName;
    }
    int Boxes = 0;
    QString FileName; // what every file dialog answers
};

// Runs the registered benchmarks; Release drops the windows while the application still lives.
// Fails when a box was shown.
template <typename ReleaseWindows>
int RunWindowBenchmarks(int Argc, char** Argv, const TCountingDialogs& Dialogs, ReleaseWindows Release) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(Argc, Argv);
    QApplication::setApplicationName(QStringLiteral("regrese"));
    if (!QDir::setCurrent(QStringLiteral(REGRESE_TEXTS_DIR)))
        return 1;
    benchmark::Initialize(&Argc, Argv);
    if (benchmark::ReportUnrecognizedArguments(Argc, Argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Release();
    if (Dialogs.Boxes != 0) {
        std::fprintf(stderr, "%d unexpected boxes\n", Dialogs.Boxes);
        return 1;
    }
    return 0;
}
