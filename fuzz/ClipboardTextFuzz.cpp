// Arbitrary UTF-16 as the clipboard's text, pasted as the window pastes it: no decoding on the
// way, so unpaired surrogates and every control character arrive as they are. Aborts when an
// invariant breaks:
// - a paste either gives items or throws EDataFileError, nothing else;
// - the error's message is whole and readable (DataMessages.h);
// - a successful paste has at most the room's items, every value finite.

#include "datafile/DataFile.h"
#include "fuzz/DataMessages.h"
#include "model/ItemList.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::u16string text(Size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(Data[2 * i] | (Data[2 * i + 1] << 8));
    // The room left in the list: all of it, or a little, so that the refusal is reached.
    const std::size_t room = Size % 2 ? 2 : static_cast<std::size_t>(MaxItems);
    TDataItems items;
    try {
        items = ParseDataText(text, room);
    } catch (const EDataFileError& e) {
        CheckDataMessage(e.what());
        return 0;
    }
    if (items.X.size() > room || items.X.size() != items.Y.size()) {
        std::fprintf(stderr, "invariant broken: item count\n");
        std::abort();
    }
    for (std::size_t i = 0; i < items.X.size(); ++i)
        if (!std::isfinite(items.X[i]) || !std::isfinite(items.Y[i])) {
            std::fprintf(stderr, "invariant broken: value not finite\n");
            std::abort();
        }
    return 0;
}
