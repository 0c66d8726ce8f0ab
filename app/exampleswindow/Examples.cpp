/*
 * Pairs each CSV file of a folder with the text of the same base name and builds the paths of the
 * quartet's files.
 */
#include "app/exampleswindow/Examples.h"

#include "app/shared/TextLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

std::vector<TExample> ListExamples(const QString& Folder) {
    const QDir dir(Folder);
    std::vector<TExample> examples;
    for (const QString& name : dir.entryList({u"*.csv"_s}, QDir::Files, QDir::Name)) {
        TExample example{QFileInfo(name).completeBaseName(), QString(), dir.absoluteFilePath(name)};
        // The text's path needs the base name, so it is made before Title is overwritten.
        QFile text(dir.absoluteFilePath(example.Title + u".txt"_s));
        if (text.open(QIODevice::ReadOnly)) {
            const QString story = DecodeText(text.readAll());
            const qsizetype end = story.indexOf(u'\n');
            // Without a line break end is -1, and left(-1) gives the whole text: all title, no
            // story.
            example.Title = story.left(end).trimmed();
            example.Story = end < 0 ? QString() : story.mid(end + 1).trimmed();
        }
        examples.push_back(std::move(example));
    }
    return examples;
}

QString QuartetFile(const QString& Folder, int Set) {
    // The number fills both places: Set 2 gives 02-anscombe-2.csv.
    return QDir(Folder).absoluteFilePath(u"0%1-anscombe-%1.csv"_s.arg(Set));
}
