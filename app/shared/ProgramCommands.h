#pragma once
// The program's commands act in every window with the same keys. The main window declares each
// once, with its caption, keys and handler; the windows beside it offer the very same actions, so
// that Ctrl+O, Ctrl+S or Ctrl+Z there runs what it runs in the main window.

class QWidget;

// Window offers every action of Owner that has a key: the same action, not a copy of it.
void ShareCommands(const QWidget& Owner, QWidget& Window);

// Undo and redo keys in Window's text fields are the field's own only while it has typing of its
// own to take back or do again; a field with none (what the program wrote into it has no undo)
// leaves the keys to the window, where they act on the list.
void LetHistoryKeysPass(QWidget& Window);
