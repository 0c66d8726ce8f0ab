// The item commands and the commentary panel.
#include "Unit1.h"

void TForm1::Button1Click() {}

void TForm1::Button2Click() {}

void TForm1::Button3Click() {}

void TForm1::BitBtn1Click() {}

void TForm1::BitBtn2Click() {}

void TForm1::CheckBox1Click() {}

void TForm1::Button4Click() {}

void TForm1::Button6Click() {}

void TForm1::Image1Click() {}

void TForm1::Image2Click() {}
