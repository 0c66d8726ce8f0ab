#pragma once
// "Aktivity": the class activities' windows, offered by the side windows (the class chart's bar,
// the statistics window). Each window is one for the whole program, whichever window opened it.

class IDialogs;
class QMenu;
class QWidget;
class TDocument;

// The menu, owned by Owner; its entries open the windows over Owner's own owner (the main window).
QMenu* CreateActivitiesMenu(QWidget& Owner, TDocument& Document, IDialogs& Dialogs);

// The hand calculation's check alone, for the statistics window's own button.
void ShowHandCheck(QWidget& Owner, TDocument& Document, IDialogs& Dialogs);
