/*
 * Filters the paint events of the labels given to Embolden and draws their text itself, in the
 * label's own font and colour; returning true keeps QLabel from painting the text once more.
 */
#include "app/BoldPainter.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

void TBoldPainter::Embolden(QLabel* Heading) {
    Heading->installEventFilter(this);
}

bool TBoldPainter::eventFilter(QObject* Watched, QEvent* Event) {
    auto* label = qobject_cast<QLabel*>(Watched);
    if (!label || Event->type() != QEvent::Paint)
        return false;
    QPainter painter(label);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    for (int dx : {0, 1})
        painter.drawText(label->contentsRect().translated(dx, 0), Qt::AlignLeft | Qt::AlignTop,
                         label->text());
    return true;
}
