#pragma once
// `regrese --chart`: the class chart of a data file as a picture, without a window. The one part of
// the command line that paints, so it is built only where the window's libraries are (QtGui).

#include "cli/CommandLine.h"

#include <ostream>
#include <string>

// The picture's format from the name's extension: "png", "svg" or "pdf" (any case), else empty.
std::string PictureFormat(const std::string& Name);

// `regrese --chart FILE PICTURE [--origin] [--size WxH]`: the chart of the file's items saved as
// the data files are (PICTURE whole or not at all). Returns 0; 1 after a fault of the fit or when
// PICTURE cannot be written (it is FILE itself, or not a regular file, or the disk is full); 2 when
// FILE cannot be read or PICTURE has another extension.
// Messages go to Err. Needs a QGuiApplication.
int RunChart(const TCommandLine& Line, std::ostream& Err);

// The whole `regrese --chart` run as a program: Qt on its offscreen platform (no display needed)
// with ProgramName as its only argument, and none of Qt's own messages on standard error (such as
// its warning about XDG_RUNTIME_DIR); a fatal one ends the run with exit code 1 and its text.
int RunChartProgram(const TCommandLine& Line, char* ProgramName, std::ostream& Err);

// Run as a program of its own as RunChartProgram runs RunChart.
int RunPaintingProgram(char* ProgramName, int (*Run)(const TCommandLine&, std::ostream&, std::ostream&),
                       const TCommandLine& Line, std::ostream& Out, std::ostream& Err);
