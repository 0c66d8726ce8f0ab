#include "model/NumberEntry.h"

// Placeholder until number entry lands.
ScanResult ScanNumber(std::u16string_view Text) {
    return {0.0L, static_cast<std::int32_t>(Text.size()) + 1, 0};
}

ParseOutcome ParseNumber(std::u16string_view, char16_t) {
    return {ParseStatus::Rejected, 0.0};
}

std::u16string FormatNumber(double, char16_t) {
    return u"0";
}
