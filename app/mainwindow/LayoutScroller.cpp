/*
 * Lets a fixed layout scroll inside a window that the screen cannot hold. The event filter calls
 * Update when the window is resized, shown or changes screen; Update makes the bars once and sets
 * their ranges. A bar's new value reaches ScrollTo, which moves the window's children, and Reveal
 * scrolls by setting the bars' values, so the bars and the controls' offset stay in step.
 */
#include "app/mainwindow/LayoutScroller.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

TLayoutScroller::TLayoutScroller(QWidget& Window, QSize LayoutSize, QSize OuterSize)
    : QObject(&Window), Target(Window), Layout(LayoutSize), Outer(OuterSize) {
    Target.installEventFilter(this);
    // A control reached by Tab is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { Reveal(Now); });
}

bool TLayoutScroller::ScreenTooSmall() const {
    if (qFuzzyCompare(Target.devicePixelRatioF(), 1.0))
        return false;
    const QScreen* screen = Target.screen();
    if (!screen)
        return false;
    const QSize room = screen->availableSize();
    return room.width() < Outer.width() || room.height() < Outer.height();
}

// A bar needed one way widens the window the other way by its thickness where the screen has room,
// so that the bar takes none of the layout.
QSize TLayoutScroller::OnScreen(QSize Asked) const {
    if (!ScreenTooSmall())
        return Asked;
    const QSize room = Target.screen()->availableSize();
    const int thickness = Target.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Target);
    QSize size = Asked;
    // With 960 × 540 free, 800 × 600 asked and a 16-pixel bar, the height falls short, so the
    // width grows to 816 and the result is 816 × 540.
    if (room.height() < Asked.height())
        size.rwidth() += thickness;
    if (room.width() < Asked.width())
        size.rheight() += thickness;
    return size.boundedTo(room);
}

bool TLayoutScroller::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &Target)
        return false;
    const QEvent::Type type = Event->type();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ScreenChangeInternal)
        Update();
    // A wheel turned over the window's face, which no control has taken, scrolls the window.
    if (type == QEvent::Wheel && Bars[1] && Bars[1]->isVisible()) {
        QApplication::sendEvent(Bars[1], Event);
        return true;
    }
    return false;
}

void TLayoutScroller::Update() {
    // Until the bars exist, a screen with enough room ends the call here. Once made they are kept,
    // and the client size alone decides below whether they show.
    if (!Bars[0]) {
        if (!ScreenTooSmall())
            return;
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            auto* bar = new QScrollBar(o, &Target);
            bar->setObjectName(o == Qt::Horizontal ? QStringLiteral("HorizontalScroll")
                                                   : QStringLiteral("VerticalScroll"));
            bar->setFocusPolicy(Qt::NoFocus);
            bar->hide();
            connect(bar, &QScrollBar::valueChanged, this,
                    [this] { ScrollTo(QPoint(Bars[0]->value(), Bars[1]->value())); });
            Bars[o == Qt::Horizontal ? 0 : 1] = bar;
        }
    }
    const int thickness = Target.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Target);
    const QSize client = Target.size();
    bool across = client.width() < Layout.width();
    bool down = client.height() < Layout.height();
    // Each bar takes room from the other direction.
    down = down || (across && client.height() - thickness < Layout.height());
    // One bar can bring in the other. For a 792 × 566 layout in an 800 × 540 client with 16-pixel
    // bars, the height needs the vertical bar, which leaves 784 of the width, so the horizontal
    // one is needed too: the view is 784 × 524 and the ranges are 8 and 42. No third test is
    // needed, as across turns true here only when down already is.
    across = across || (down && client.width() - thickness < Layout.width());
    const QSize view(client.width() - (down ? thickness : 0), client.height() - (across ? thickness : 0));
    const bool shown[] = {across, down};
    const int ranges[] = {Layout.width() - view.width(), Layout.height() - view.height()};
    const int pages[] = {view.width(), view.height()};
    Bars[0]->setGeometry(0, view.height(), view.width(), thickness);
    Bars[1]->setGeometry(view.width(), 0, thickness, view.height());
    for (int i = 0; i < 2; ++i) {
        QScrollBar* bar = Bars[i];
        // A hidden bar gets the range 0 to 0, which forces its value to 0 and so, through
        // valueChanged, moves the controls back to their unscrolled place.
        bar->setRange(0, shown[i] ? std::max(0, ranges[i]) : 0);
        bar->setPageStep(std::max(1, pages[i]));
        bar->setSingleStep(20);
        bar->setVisible(shown[i]);
        bar->raise();
    }
}

void TLayoutScroller::ScrollTo(QPoint Offset) {
    // Only the difference from the present offset is applied: going from 0 to 42 down moves the
    // controls by -42.
    const QPoint by = Shown - Offset;
    if (by.isNull())
        return;
    Shown = Offset;
    // Direct children carry their own children along, so moving nested ones as well would shift
    // them twice. The bars stay at the window's edges.
    for (QWidget* control : Target.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != Bars[0] && control != Bars[1])
            control->move(control->pos() + by);
    Target.update();
}

void TLayoutScroller::Reveal(QWidget* Control) {
    if (!Bars[0] || !Control || Control->window() != &Target || Control == &Target)
        return;
    const QRect at(Control->mapTo(&Target, QPoint(0, 0)), Control->size());
    const QRect view(0, 0, Bars[1]->isVisible() ? Bars[1]->x() : Target.width(),
                     Bars[0]->isVisible() ? Bars[0]->y() : Target.height());
    const auto shift = [](int Low, int High, int ViewLow, int ViewHigh) {
        if (Low < ViewLow)
            return Low - ViewLow;
        // For a control larger than the view the smaller shift wins, so its top or left edge stays
        // visible: 10 to 600 in a view of 0 to 523 shifts by 10, not 77.
        if (High > ViewHigh)
            return std::min(High - ViewHigh, Low - ViewLow);
        return 0;
    };
    Bars[0]->setValue(Bars[0]->value() + shift(at.left(), at.right(), view.left(), view.right()));
    Bars[1]->setValue(Bars[1]->value() + shift(at.top(), at.bottom(), view.top(), view.bottom()));
}
