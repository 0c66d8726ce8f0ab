/*
 * A signal becomes an ordinary event here: the handler writes its number into a pipe, and a
 * notifier on the read end runs Save and then ends the event loop.
 */
#include "app/shared/Endings.h"

#include <QCoreApplication>
#include <QObject>

#ifndef _WIN32
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <utility>

namespace {

#ifndef _WIN32
int SignalPipe[2] = {-1, -1};

void OnSignal(int Number) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(Number);
    // A full pipe already holds a signal that will end the program.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}
#endif

} // namespace

void EndOnSignals(QObject& Owner, std::function<void()> Save) {
#ifdef _WIN32
    (void)Owner;
    (void)Save;
#else
    if (SignalPipe[0] < 0 && ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &Owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &Owner, [notifier, Save = std::move(Save)] {
        unsigned char byte = 0;
        if (::read(SignalPipe[0], &byte, 1) != 1)
            return;
        // One byte is enough: signals that follow do not start Save again through this notifier.
        notifier->setEnabled(false);
        Save();
        QCoreApplication::exit(byte == SIGQUIT ? 128 + SIGQUIT : 0);
    });
    // Installed only once the pipe exists, so OnSignal has a descriptor to write to.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        ::sigaction(number, &action, nullptr);
#endif
}
