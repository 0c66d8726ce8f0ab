// The attention effects: the save blink and the credits banner.
#include "Unit1.h"

void TForm1::Edit2Change() {}

void TForm1::Timer1Timer() {}

void TForm1::Timer2Timer() {}

void TForm1::Timer3Timer() {}

void TForm1::PaintBanner(QPainter&) {}
