#pragma once
// The invariants of a data fault's message, which the data file's and the clipboard's targets
// share: it arrives whole (no NUL cuts what() short, so it still ends as every message ends), and
// it is valid UTF-8 without a control character (nothing in it can drive a terminal).

#include "textfile/VisibleText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

inline void CheckDataMessage(const char* Message) {
    const std::string_view text(Message, std::strlen(Message));
    const char* const endings[] = {" není reálné číslo.", " je mimo rozsah reálných čísel.",
                                   " neobsahuje právě dvě hodnoty, X a Y.", " položek.",
                                   "Neobsahuje žádné hodnoty."};
    bool ended = false;
    for (const char* ending : endings)
        ended = ended || text.ends_with(ending);
    const auto fail = [&](const char* What) {
        std::fprintf(stderr, "invariant broken: %s: %s\n", What, Message);
        std::abort();
    };
    if (!ended)
        fail("message cut short");
    if (VisibleBytes(text) != text)
        fail("message not readable UTF-8");
    // A quoted value is closed before the message's own words (the value itself may hold „ or “).
    const std::size_t open = text.find("„");
    const std::size_t close = text.rfind("“");
    if (open != std::string_view::npos && (close == std::string_view::npos || close < open))
        fail("quoted value not closed");
}
