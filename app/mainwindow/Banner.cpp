/*
 * Moves the credits banner on one slot per step and keeps what was drawn. Step advances the shared
 * BannerPos, takes a new red from Random when a pass wraps, and records the character, colour and
 * origin in the slot's cell. Random works on the shared RandomState, which starts from ClockSeed.
 */
#include "app/mainwindow/Banner.h"

#include <chrono>
#include <ctime>

std::int32_t BannerPos = 0;

std::uint32_t RandomState = ClockSeed();

std::uint32_t ClockSeed() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) == 0)
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
                                          static_cast<std::uint64_t>(now.tv_nsec));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

int Random(int Range) {
    // Unsigned arithmetic wraps, which is the modulo 2^32 of the generator.
    RandomState = RandomState * 134775813u + 1u;
    // The upper half of the 64-bit product scales the state without a division: state 0x80000000
    // with Range 256 gives 128.
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(Range)) * RandomState) >>
                            32);
}

QPoint BannerCellOrigin(int Pos, QSize OuterSize) {
    return {OuterSize.width() / 2 + 20 + 14 * Pos, OuterSize.height() - 48};
}

const TBannerCell& TBannerLine::Step(QSize OuterSize) {
    ++BannerPos;
    if (BannerPos > CreditsLength) {
        BannerPos = 1;
        Colour = QColor(Random(256), 0, 0);
    }
    TBannerCell& cell = Cells[static_cast<std::size_t>(BannerPos - 1)];
    cell = {CreditsText[BannerPos - 1], Colour, BannerCellOrigin(BannerPos, OuterSize), ++Steps};
    return cell;
}
