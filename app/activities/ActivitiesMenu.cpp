/*
 * Offers the activity windows, either through a menu or, for the hand calculation's check, by a
 * direct call. Both ways end in Open, which finds the common owner with OwnerOf and shows the
 * window inside Guarded(), so a failure while opening is reported through Dialogs.
 */
#include "app/activities/ActivitiesMenu.h"

#include "app/activities/GuessLineWindow.h"
#include "app/activities/GuessRWindow.h"
#include "app/activities/HandCheckWindow.h"
#include "app/activities/RepeatWindow.h"
#include "app/shared/SideWindow.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The side windows are the main window's children: the activities go there too, so that each is
// one window whichever side window asked for it.
QWidget& OwnerOf(QWidget& Window) {
    // A widget inside a side window first climbs to that side window, then to the top-level window
    // of its parent. A window without a parent is its own answer. Only one such step is taken.
    QWidget* top = Window.window();
    return top->parentWidget() ? *top->parentWidget()->window() : *top;
}

template <typename TWindow> void Open(QWidget& Window, TDocument& Document, IDialogs& Dialogs) {
    Guarded(Dialogs, [&] { ShowSideWindow<TWindow>(OwnerOf(Window), Document, Dialogs); });
}

} // namespace

void ShowHandCheck(QWidget& Owner, TDocument& Document, IDialogs& Dialogs) {
    Open<THandCheckWindow>(Owner, Document, Dialogs);
}

QMenu* CreateActivitiesMenu(QWidget& Owner, TDocument& Document, IDialogs& Dialogs) {
    auto* menu = new QMenu(&Owner);
    // The entries run long after this call returns, so they copy these pointers; the document and
    // the dialogs must outlive the menu.
    QWidget* owner = &Owner;
    TDocument* document = &Document;
    IDialogs* dialogs = &Dialogs;
    QObject::connect(menu->addAction(u"Kontrola výpočtu…"_s), &QAction::triggered, menu,
                     [=] { Open<THandCheckWindow>(*owner, *document, *dialogs); });
    QObject::connect(menu->addAction(u"Co kdybychom měřili znovu…"_s), &QAction::triggered, menu,
                     [=] { Open<TRepeatWindow>(*owner, *document, *dialogs); });
    menu->addSeparator();
    QObject::connect(menu->addAction(u"Odhadni přímku…"_s), &QAction::triggered, menu,
                     [=] { Open<TGuessLineWindow>(*owner, *document, *dialogs); });
    QObject::connect(menu->addAction(u"Odhadni r…"_s), &QAction::triggered, menu,
                     [=] { Open<TGuessRWindow>(*owner, *document, *dialogs); });
    return menu;
}
