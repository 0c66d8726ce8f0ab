#pragma once
// The class chart window's row for curves: "Model:" and "Linearizovat osy", the axes in which a
// curve's items lie about a straight line. It only shows and asks; the window decides.

#include <QWidget>

class IDialogs;
class QCheckBox;
class TDocument;
class TModelBox;

class TModelBar final : public QWidget {
    Q_OBJECT

public:
    TModelBar(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);
    // Whether the axes are the model's (ln y, ln x); never for the straight line.
    bool Linearised() const;

    TModelBox* ModelBox;
    QCheckBox* LinearAxesBox;

signals:
    void AxesSwitched();

private:
    TDocument& Document;
};
