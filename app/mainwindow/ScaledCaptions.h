#pragma once
// Captions at a scale other than 1.

class QWidget;

// At the window's own scale the face is drawn from its bitmaps, whose widths the layout was made
// for. Scaled, it is drawn from its outlines, whose letters are up to 5 % wider ("položkami" 48,4
// instead of 46 px at 11 px), while every control grows by the scale exactly: a caption that no
// longer fits its control takes a font just small enough that it does. Nothing changes unscaled.
void FitCaptionsToControls(QWidget& Window);
