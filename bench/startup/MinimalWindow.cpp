// The yardstick: the smallest Qt Widgets window of the same size, with one label.
#include "bench/startup/FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.setWindowTitle(QStringLiteral("minimal"));
    QLabel label(QStringLiteral("Lineární regrese"), &window);
    label.move(8, 8);
    new TFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
