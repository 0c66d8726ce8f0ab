#pragma once
// Wine's Tahoma Bold has bold bitmaps only at the small sizes; its outlines are drawn at regular
// weight. A heading is therefore drawn twice, one pixel apart, which gives the bold stems back
// within the bold face's own advance widths.

#include <QObject>

class QLabel;

class TBoldPainter : public QObject {
public:
    using QObject::QObject;

    // Paints Heading from now on; its own painting of the text is replaced.
    void Embolden(QLabel* Heading);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
