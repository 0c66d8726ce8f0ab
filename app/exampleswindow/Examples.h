#pragma once
// The example data sets shipped with the program: for each a data file NAME.csv and beside it
// NAME.txt, whose first line is the set's title and the rest its story, what to notice and its source.

#include <QString>

#include <vector>

struct TExample {
    QString Title;
    QString Story;
    QString DataFile; // its full path
};

// The examples of Folder in the order of their file names; a data file without its text is
// listed by its name alone.
std::vector<TExample> ListExamples(const QString& Folder);

// The four sets of Anscombe's quartet, I to IV, in the examples' folder.
QString QuartetFile(const QString& Folder, int Set);
