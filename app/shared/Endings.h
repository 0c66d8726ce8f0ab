#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGHUP, SIGINT and SIGQUIT end the program as a closed session or terminal expects,
// but only after Save has run on the main thread: the handler itself only wakes the event loop.
// The event loop then ends with 0, or 131 after SIGQUIT, which asks for an abnormal end. Owner
// holds the listener. Nothing happens on Windows, which sends none of these.
void EndOnSignals(QObject& Owner, std::function<void()> Save);
