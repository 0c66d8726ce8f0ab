#pragma once
// The lines of the last "Co kdybychom měřili znovu", kept beside the document so that the class
// chart can draw them as its layer "Opakovaná měření" without knowing the window that made them.
// They belong to the fit they were simulated from: any change of the items or the mode drops them.

#include "classchart/ClassChart.h"

#include <QObject>

#include <vector>

class TDocument;

class TRepeatedLines final : public QObject {
    Q_OBJECT

public:
    // The one store of Document, made on first use as its child.
    static TRepeatedLines& Of(TDocument& Document);

    const std::vector<TFaintLine>& Lines() const { return Stored; }
    void SetLines(std::vector<TFaintLine> Lines);

signals:
    void Changed();

private:
    explicit TRepeatedLines(TDocument& Document);
    void Clear();
    std::vector<TFaintLine> Stored;
};
