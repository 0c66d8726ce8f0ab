#pragma once
// `regrese --worksheets` and `regrese --variant`: a class's worksheets and their key as files, and
// one sheet's data again from its code. Built with the window's libraries, as they paint.

#include "cli/CommandLine.h"

#include <ostream>

// `regrese --worksheets N FOLDER ...`: the files written into FOLDER (made when it is missing and
// its parent is there), the codes printed to Out one a line in the order of the files. Returns 0;
// 2 for a FOLDER that is not a folder or cannot be made; 1 when a file cannot be written or the
// codes cannot be printed. Needs a QGuiApplication.
int RunWorksheets(const TCommandLine& Line, std::ostream& Out, std::ostream& Err);

// `regrese --variant CODE`: the sheet's items as a data file (header X;Y, decimal comma) on Out.
// Returns 0; 2 for a code that is none; 1 when Out cannot be written.
int RunVariant(const TCommandLine& Line, std::ostream& Out, std::ostream& Err);
