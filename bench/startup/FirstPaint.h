#pragma once
// Start-up probe: when the window has painted for the first time, prints the milliseconds since
// the moment in REGRESE_BENCH_T0 (nanoseconds, CLOCK_REALTIME, set by the launcher just before
// it started the process) and ends the program. With REGRESE_BENCH_FRAME set to a file name, the
// window as painted then is saved there as a PNG first, so that two builds' first frames compare.

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget* Shown) : QObject(Shown), Window(Shown) { Shown->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !Seen) {
            Seen = true;
            // Measured once the paint event has been served and the frame is flushed.
            QTimer::singleShot(0, [this] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                const char* start = std::getenv("REGRESE_BENCH_T0");
                const long long t0 = start ? std::atoll(start) : 0;
                const long long t = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
                std::printf("%.3f\n", static_cast<double>(t - t0) / 1e6);
                std::fflush(stdout);
                if (const char* frame = std::getenv("REGRESE_BENCH_FRAME"))
                    Window->grab().save(QString::fromLocal8Bit(frame));
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* Window;
    bool Seen = false;
};
