// Arbitrary bytes as a data file, decoded as the program decodes its texts; aborts when an
// invariant breaks:
// - a read either gives items or throws EDataFileError, nothing else;
// - a successful read has at most the bound's items, X and Y alike many, every value finite;
// - the items written under either separator read back bit for bit.

#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* What) {
    std::fprintf(stderr, "invariant broken: %s\n", What);
    std::abort();
}

std::u16string Widen(const std::string& Bytes) {
    return std::u16string(Bytes.begin(), Bytes.end());
}

bool SameBits(const std::vector<double>& A, const std::vector<double>& B) {
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::bit_cast<std::uint64_t>(A[i]) != std::bit_cast<std::uint64_t>(B[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    // A small bound as well as the list's, so that the refusal of one item too many is reached.
    const std::size_t bound = Size > 0 && Data[0] % 2 ? 3 : static_cast<std::size_t>(MaxItems);
    TDataItems items;
    try {
        items = ParseDataText(DecodeTextBytes(bytes), bound);
    } catch (const EDataFileError&) {
        return 0;
    }
    if (items.X.size() > bound || items.X.size() != items.Y.size())
        Fail("item count");
    for (std::size_t i = 0; i < items.X.size(); ++i)
        if (!std::isfinite(items.X[i]) || !std::isfinite(items.Y[i]))
            Fail("value not finite");
    for (char16_t separator : {u'.', u','}) {
        const TDataItems back = ParseDataText(Widen(FormatDataText(items.X, items.Y, separator)), bound);
        if (!SameBits(back.X, items.X) || !SameBits(back.Y, items.Y))
            Fail("written items read back differently");
        const TDataItems pasted = ParseDataText(FormatClipboardText(items.X, items.Y, separator), bound);
        if (!SameBits(pasted.X, items.X) || !SameBits(pasted.Y, items.Y))
            Fail("copied items paste back differently");
    }
    return 0;
}
