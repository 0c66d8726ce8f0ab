#pragma once
// The credits banner apart from the window: the text, the generator that picks the red of each
// pass, and where each character goes. The window keeps a TBannerLine and paints its cells.

#include <QColor>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <iterator>

inline constexpr int CreditsLength = 20;
// Slot i, from 1 to 20, is CreditsText[i - 1]; every character is one UTF-16 code unit.
inline constexpr char16_t CreditsText[] = u"Přejeme hodně zdaru!";
static_assert(std::size(CreditsText) == CreditsLength + 1);

// The slot drawn last: 0 before the first step, from then on 1 to 20.
extern std::int32_t BannerPos;

// State of the pseudo-random generator, seeded from the clock when the program starts.
extern std::uint32_t RandomState;
// Low 32 bits of the monotonic clock in nanoseconds, else of the millisecond tick count.
std::uint32_t ClockSeed();
// Advances the generator and returns an integer from 0 to Range - 1, scaled from the new state:
// with Range 256 that is the state's top 8 bits.
int Random(int Range);

// Client coordinates of the top-left corner of slot Pos's cell in a window of the given outer size.
QPoint BannerCellOrigin(int Pos, QSize OuterSize);

// One slot of the line as it was last drawn.
struct TBannerCell {
    char16_t Char = 0;
    // Invalid for the first pass: the window-text colour.
    QColor Colour;
    QPoint Origin;
    // Number of the step that drew the cell, 0 while never drawn; a later cell covers an earlier one.
    std::uint64_t Step = 0;
};

// What the banner has drawn so far, kept so that the window can paint it again at any time.
class TBannerLine {
public:
    // One banner step in a window of the given outer size: the next slot, the new pass's red when
    // a pass begins. Returns the slot's cell as drawn now.
    const TBannerCell& Step(QSize OuterSize);

    std::array<TBannerCell, CreditsLength> Cells{};
    // Colour of the running pass; invalid until the second pass begins.
    QColor Colour;
    std::uint64_t Steps = 0;
};
