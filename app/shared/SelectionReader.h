#pragma once
// The X server's selections (the clipboard, a drag's data) asked for by the program itself, on a
// connection and a thread of its own, so that an owner that never answers cannot freeze the
// window: Qt's own request waits 5 s without serving the window, and asks up to three times.

#include <QByteArray>

#include <cstddef>

struct TSelectionAnswer {
    enum class TStatus {
        Data,        // the owner's data in Data
        Empty,       // no owner, or the owner has nothing in that form
        NoAnswer,    // the owner did not answer within the wait
        TooLarge,    // more than the bound; nothing of it was kept
        Unavailable, // no X server here (another platform)
    };
    TStatus Status = TStatus::Unavailable;
    QByteArray Data;
};

// Asks the owner of Selection ("CLIPBOARD", "XdndSelection") once for its data as Target
// ("UTF8_STRING", "text/uri-list"). Each answer, the first and every part of a large one, is
// awaited at most WaitMilliseconds; meanwhile the program's event loop serves everything but the
// user's input, so the window keeps answering the window manager. Data longer than MaxBytes is
// refused without being kept.
TSelectionAnswer AskSelection(const char* Selection, const char* Target, std::size_t MaxBytes,
                              int WaitMilliseconds);

// Whether the program runs on X11, where AskSelection applies.
bool OnX11();
