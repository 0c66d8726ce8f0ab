#pragma once
// A tool that reads a picture back (rsvg-convert, poppler's), run from a test.
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

// The tool's standard output, or "failed" and how it ended; its error output goes to the test's.
// Windows has no rsvg-convert or poppler; under wine a Linux tool could not open the Windows
// paths the test hands it: the tests that read a picture back are left out there.
// fork and exec rather than QProcess, whose clone with CLONE_PIDFD qemu-user refuses before 8.0,
// and the cross builds run these tests there.
inline QString RunTool(const QString& Program, const QStringList& Arguments) {
#ifdef _WIN32
    (void)Program;
    (void)Arguments;
    return QStringLiteral("failed: no rsvg-convert or poppler on Windows");
#else
    std::vector<QByteArray> words{QFile::encodeName(Program)};
    words.reserve(static_cast<std::size_t>(Arguments.size()) + 1);
    for (const QString& argument : Arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("failed: pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("failed: status %1").arg(status);
    return QString::fromUtf8(output);
#endif
}
