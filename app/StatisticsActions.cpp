// The main window's way into the statistics window: a context-menu entry and Ctrl+T.
#include "app/StatisticsWindow.h"
#include "app/Unit1.h"

#include <QAction>

using namespace Qt::StringLiterals;

void TForm1::CreateStatisticsActions() {
    StatisticsAction = new QAction(u"Statistika regrese…"_s, this);
    StatisticsAction->setShortcut(QKeySequence(u"Ctrl+T"_s));
    // Wherever the focus is in the window, as the item commands' keys.
    StatisticsAction->setShortcutContext(Qt::WindowShortcut);
    Connect(StatisticsAction, &QAction::triggered, &TForm1::StatisticsClick);
    addAction(StatisticsAction);
}

// Built when first asked for: until then no statistics are computed at all.
void TForm1::StatisticsClick() {
    if (!StatisticsWindow)
        StatisticsWindow = new TStatisticsWindow(*this);
    StatisticsWindow->show();
    StatisticsWindow->raise();
    StatisticsWindow->activateWindow();
}
