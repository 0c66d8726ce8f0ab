// Where there is no X server (Windows): the system's clipboard and drags answer Qt at once, and
// the program asks nothing itself.
#include "app/shared/SelectionReader.h"

bool OnX11() {
    return false;
}

TSelectionAnswer AskSelection(const char*, const char*, std::size_t, int) {
    return {};
}
