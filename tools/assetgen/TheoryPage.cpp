#include "TheoryPage.h"
QImage MakeTheoryPage(const AssetFonts&) {
    QImage i(2323, 1939, QImage::Format_Grayscale8);
    i.fill(240);
    return i;
}
