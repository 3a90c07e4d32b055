#pragma once
// The palette of the ribbon's colour buttons: ten theme colours, five rows of
// their tints and ten standard colours, each with the name its tool-tip shows.
#include <cstdint>
#include <span>
#include <string>

namespace ui {

struct NamedColour {
    std::string name;
    std::uint32_t rgb;  // 0xRRGGBB
};

std::span<const NamedColour> ThemeColours();     // 10
std::span<const NamedColour> TintColours();      // 50, row by row, one column per theme colour
std::span<const NamedColour> StandardColours();  // 10

inline constexpr int kPaletteColumns = 10;

}  // namespace ui
