#pragma once
// The steps of the window's start that main(), the window tests and the start-up probe
// (bench/startup) share, so that the probe measures the program's own start.

class IDialogs;
class QApplication;
class TForm1;

// Before the application object: the work that needs no Qt begins on threads of its own.
void BeginWindowStart();

// The application's name, which its settings and boxes carry, and Qt's own texts in Czech; the
// window's pictures begin decoding.
void PrepareApplication(QApplication& App);

// Shows the window. Items kept when the last session ended without a chance to ask are offered
// once it is up.
void ShowWindow(TForm1& Form, IDialogs& Dialogs);
